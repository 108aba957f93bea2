#pragma once
// The database's slots by handle value. Handles of a drawing are numbered upwards from
// 1 with few gaps, so most live in a table indexed by the value itself (one pointer per
// handle, no hashing); a handle far beyond the others goes to a hash map instead, so
// that one odd handle in a file cannot make the table huge.
#include "platform/oda/OdDbLargeAllocator.h"
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct OdDbStub;

class OdDbHandleIndex {
public:
    OdDbStub* find(uint64_t handle) const
    {
        if (handle < m_dense.size())
            return m_dense[size_t(handle)];
        if (m_sparse.empty())
            return nullptr;
        const auto it = m_sparse.find(handle);
        return it == m_sparse.end() ? nullptr : it->second;
    }

    // The stub stored under the handle; make() gives it when there is none yet.
    template <class Make> OdDbStub* findOrAdd(uint64_t handle, Make&& make)
    {
        OdDbStub*& stored = slot(handle);
        if (!stored) {
            stored = make();
            ++m_count;
        }
        return stored;
    }

    // Room for about this many handles without growing (a reader's estimate).
    void reserve(size_t handles) { m_dense.reserve(handles); }

private:
    OdDbStub*& slot(uint64_t handle)
    {
        if (handle < m_dense.size())
            return m_dense[size_t(handle)];
        // the table may span a few times the handles stored: gaps between them stay cheap
        if (handle <= 4 * m_count + 4096) {
            grow(handle);
            return m_dense[size_t(handle)];
        }
        return m_sparse[handle];
    }

    void grow(uint64_t handle)
    {
        size_t size = std::max<size_t>(size_t(handle) + 1, m_dense.size() + m_dense.size() / 2);
        if (handle < m_dense.capacity())   // within the reserved room: no move to a larger table
            size = std::min(size, m_dense.capacity());
        m_dense.resize(size, nullptr);
        // handles that were far off may fit now
        for (auto it = m_sparse.begin(); it != m_sparse.end();) {
            if (it->first < size) {
                m_dense[size_t(it->first)] = it->second;
                it = m_sparse.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::vector<OdDbStub*, OdDbLargeAllocator<OdDbStub*>> m_dense;   // in large memory when large
    std::unordered_map<uint64_t, OdDbStub*> m_sparse;
    uint64_t m_count = 0;
};
