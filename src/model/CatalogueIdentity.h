#pragma once
// The catalogue identity an electrical object carries in its extended data: one
// text holding the catalogue key, U+000C and the standard key.
#include <QString>

namespace vx {

struct CatalogueIdentity {
    QString key;
    QString standard;
};

// Exactly two non-empty pieces make an identity; any other text gives both empty.
CatalogueIdentity SplitIdentity(const QString& text);

}  // namespace vx
