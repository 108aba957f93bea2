#pragma once
// Exploding the block references of one layer of model space.
#include <QString>

class OdDbDatabase;

namespace vx {

struct ExplodeOutcome {
    int exploded = 0;   // references replaced by their entities
    int kept = 0;       // references left whole: their block holds entities that cannot be placed
};

// Replaces every block reference of model space on the layer (names compared
// without regard to case) by the entities of its block, placed as the reference
// placed them. What the reference showed stays shown: its visible attributes and
// the block's visible constant attributes become plain texts; the other
// attribute definitions, which only describe the reference's attributes, are
// left out. One level only: nested references become references. A reference
// whose block holds an entity that cannot be moved is left whole, so nothing is
// lost. Drawing errors propagate (OdError).
ExplodeOutcome ExplodeBlockLayer(OdDbDatabase& database, const QString& layer);

}  // namespace vx
