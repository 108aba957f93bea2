#pragma once
// The catalogue identity an electrical object carries in its extended data: one
// text holding the catalogue key, U+000C and the standard key.
#include <QString>
#include <optional>
#include <utility>

namespace vx {

struct CatalogueIdentity {
    QString key;
    QString standard;
};

// Exactly two non-empty pieces make an identity; any other text gives both empty.
CatalogueIdentity SplitIdentity(const QString& text);

// The pieces of a text split at U+000C, empty pieces dropped, when there are
// exactly two; nothing otherwise.
std::optional<std::pair<QString, QString>> SplitInTwo(const QString& text);

}  // namespace vx
