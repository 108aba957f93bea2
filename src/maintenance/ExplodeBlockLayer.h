#pragma once
// Exploding the block references of one layer of model space.
#include <QString>
#include <QStringList>

class OdDbDatabase;

namespace vx {

struct ExplodeOutcome {
    int exploded = 0;           // references replaced by their entities
    // References left whole, by handle:
    QStringList onLockedLayer;  // a locked layer's objects are not changed
    QStringList notUniform;     // scaled differently in x and y: circles, arcs and texts cannot follow
    QStringList notPlaceable;   // their block holds an entity that cannot be placed
};

// Replaces every block reference of model space on the layer (names compared
// without regard to case) by the entities of its block, placed as the reference
// placed them. What the reference showed stays shown: its visible attributes and
// the block's visible constant attributes become plain texts; the other
// attribute definitions, which only describe the reference's attributes, are
// left out. One level only: nested references become references. Entities
// coloured by block take the reference's colour. A reference on a locked layer,
// one scaled differently in x and y, and one whose block holds an entity that
// cannot be moved are left whole, so nothing is lost. Drawing errors propagate
// (OdError).
ExplodeOutcome ExplodeBlockLayer(OdDbDatabase& database, const QString& layer);

}  // namespace vx
