/*
 * Walks block definitions depth-first through the references they hold, using an explicit stack of
 * levels, and reports each definition only after everything it contains. The pending set marks the
 * definitions on the current path and the visited set marks those already reported. Both sets
 * persist across calls, so repeated calls on one walker report each definition once.
 */
#include "platform/oda/OdDbBlockNesting.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"

namespace {
OdDbBlockTableRecord* blockOf(OdDbObjectId id)
{
    if (!id.isValid() || id.stub()->object->isErased())
        return nullptr;
    return dynamic_cast<OdDbBlockTableRecord*>(id.stub()->object);
}
}

void OdDbBlockNesting::visitInnermostFirst(OdDbObjectId block,
                                           const std::function<void(const OdDbBlockTableRecord&)>& visit)
{
    if (isVisited(block) || m_pending.count(block) || !blockOf(block))
        return;
    struct Level {
        OdDbBlockTableRecord* block;
        OdDbObjectIdArray entities;
        size_t next = 0;
    };
    // an explicit stack: nesting 20,000 deep would overflow the thread's
    std::vector<Level> path;
    const auto enter = [&](OdDbObjectId id) {
        OdDbBlockTableRecord* record = blockOf(id);
        m_pending.insert(id);
        path.push_back({record, record->entityIds(), 0});
    };
    enter(block);
    while (!path.empty()) {
        Level& level = path.back();
        if (level.next == level.entities.size()) {
            OdDbBlockTableRecord* done = level.block;
            path.pop_back();
            m_pending.erase(done->objectId());
            m_visited.insert(done->objectId());
            // The definition is marked visited before the callback runs, so a callback that asks
            // for the same block again returns at once.
            visit(*done);
            continue;
        }
        const OdDbObjectId id = level.entities[level.next++];
        const auto* reference = dynamic_cast<const OdDbBlockReference*>(id.stub()->object);
        if (!reference)
            continue;
        const OdDbObjectId inner = reference->blockTableRecord();
        if (isVisited(inner) || !blockOf(inner))
            continue;
        // Example: A holds a reference to B and B holds one to A. Starting from A, the walk enters
        // B, finds A pending, records that reference, then reports B and then A.
        if (m_pending.count(inner)) {
            m_cycleReferences.push_back(id);
            continue;
        }
        enter(inner);   // level is no longer valid from here
    }
}
