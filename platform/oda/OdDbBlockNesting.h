#pragma once
// Block definitions hold references to other definitions: a drawing may nest them
// thousands deep, place a block many times at every level, or let a definition reach
// itself through its own references (a cycle). A walk that descends into blocks takes
// the definitions from here: each once, every definition after those it contains,
// without recursion, and without following a reference that closes a cycle.
#include "platform/oda/OdDbObjectId.h"
#include <functional>
#include <unordered_set>
#include <vector>

class OdDbBlockTableRecord;

class OdDbBlockNesting {
public:
    // Visits block and each definition it contains at any depth that this walk has not
    // visited yet, innermost first. A reference to a definition whose visit is still
    // pending closes a cycle: it is not followed, and that definition is visited after
    // the one holding the reference. Nothing happens for an id that is no block.
    void visitInnermostFirst(OdDbObjectId block, const std::function<void(const OdDbBlockTableRecord&)>& visit);

    bool isVisited(OdDbObjectId block) const { return m_visited.count(block) != 0; }
    // The references that closed a cycle, in the order met.
    const std::vector<OdDbObjectId>& cycleReferences() const { return m_cycleReferences; }

private:
    std::unordered_set<OdDbObjectId> m_visited;
    std::unordered_set<OdDbObjectId> m_pending;
    std::vector<OdDbObjectId> m_cycleReferences;
};
