#include "src/lists/BudgetLinks.h"

#include "src/db/Catalogue.h"
#include "src/db/Query.h"

#include <QStringList>

namespace vx {

QList<BudgetLink> ReadBudgetLinks(const QString& key)
{
    // The catalogue doubles the key's quotes, so a key read from a drawing cannot
    // change the statement. Each row comes back as linked key + "#" + quantity.
    QStringList rows;
    if (!ReadLinks(key, rows))
        return {};
    QList<BudgetLink> links;
    for (const QString& row : rows) {
        const int separator = row.lastIndexOf(QLatin1Char('#'));
        links.append({row.left(separator), DecimalNumber(row.mid(separator + 1))});
    }
    return links;
}

}  // namespace vx
