#pragma once
// Extents of block references for a walk that measures many of them: each block
// definition's entities are measured once, in the block's own coordinates, and every
// reference places those boxes. Nested and self-containing blocks cost one visit per
// definition (see OdDbBlockNesting); a reference that closes a cycle adds nothing.
#include "platform/oda/OdDbBlockNesting.h"
#include "platform/oda/OdGe.h"
#include <unordered_map>
#include <vector>

class OdDbBlockReference;
class OdDbEntity;

class OdDbBlockExtents {
public:
    // Adds the entity's extents (a reference's as placed, with its visible attributes);
    // false when it has none.
    bool addEntity(const OdDbEntity& entity, OdGeExtents3d& extents);
    bool addReference(const OdDbBlockReference& reference, OdGeExtents3d& extents);

private:
    // The boxes of the block's entities (attribute definitions left out).
    const std::vector<OdGeExtents3d>& partsOf(OdDbObjectId block);
    std::vector<OdGeExtents3d> measure(const OdDbBlockTableRecord& block);

    OdDbBlockNesting m_nesting;
    std::unordered_map<OdDbObjectId, std::vector<OdGeExtents3d>> m_parts;
};
