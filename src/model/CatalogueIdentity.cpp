#include "src/model/CatalogueIdentity.h"

#include "src/model/DrawingNames.h"

#include <QStringList>

namespace vx {

CatalogueIdentity SplitIdentity(const QString& text)
{
    const QStringList pieces = text.split(kKeySeparator, Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return {};
    return {pieces[0], pieces[1]};
}

}  // namespace vx
