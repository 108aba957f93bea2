#include "src/model/CatalogueIdentity.h"

#include "src/model/DrawingNames.h"

namespace vx {

CatalogueIdentity SplitIdentity(const QString& text)
{
    std::optional<std::pair<QString, QString>> pieces = SplitInTwo(text);
    if (!pieces)
        return {};
    return {std::move(pieces->first), std::move(pieces->second)};
}

std::optional<std::pair<QString, QString>> SplitInTwo(const QString& text)
{
    // Walks the pieces instead of splitting into a list: every identity of every
    // object is split on each check run.
    QString pieces[2];
    int count = 0;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(kKeySeparator, start);
        if (end < 0)
            end = text.size();
        if (end > start) {
            if (count == 2)
                return std::nullopt;
            pieces[count++] = text.mid(start, end - start);
        }
        start = end + 1;
    }
    if (count != 2)
        return std::nullopt;
    return std::pair{std::move(pieces[0]), std::move(pieces[1])};
}

}  // namespace vx
