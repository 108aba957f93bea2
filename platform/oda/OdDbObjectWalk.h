#pragma once
// A walk over many objects of a drawing, in the order of their ids. The objects of a
// large drawing lie far apart in memory; the walk asks the processor for those a few
// steps ahead while the caller works on the current one, instead of waiting on each in
// turn.
//   for (OdDbObjectId id : OdDbObjectWalk(ids)) ...
#include "platform/oda/OdDbObjectId.h"
#include <cstddef>
#include <span>

// Asks for what a walk over ids reads of the objects a few steps after index.
void odFetchAhead(std::span<const OdDbObjectId> ids, size_t index);

class OdDbObjectWalk {
public:
    explicit OdDbObjectWalk(std::span<const OdDbObjectId> ids) : m_ids(ids) {}

    class Iterator {
    public:
        Iterator(std::span<const OdDbObjectId> ids, size_t index) : m_ids(ids), m_index(index) {}
        const OdDbObjectId& operator*() const
        {
            odFetchAhead(m_ids, m_index);
            return m_ids[m_index];
        }
        Iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }

    private:
        std::span<const OdDbObjectId> m_ids;
        size_t m_index;
    };
    Iterator begin() const { return Iterator(m_ids, 0); }
    Iterator end() const { return Iterator(m_ids, m_ids.size()); }

private:
    std::span<const OdDbObjectId> m_ids;
};
