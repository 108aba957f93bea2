#pragma once
// Asks the system to back a large, not yet touched memory range with huge pages: the
// first touch of hundreds of megabytes in small pages costs more than reading them.
// Both calls are advice covering the whole huge pages inside the range.
#include <cstddef>
#include <cstdint>
#include <sys/mman.h>

constexpr size_t kOdHugePageSize = 2 * 1024 * 1024;

// Applies madvise's advice to the whole huge pages inside [begin, begin + size).
inline void odAdviseWholeHugePages(const void* begin, size_t size, int advice)
{
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + kOdHugePageSize - 1) & ~uintptr_t(kOdHugePageSize - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(begin) + size) & ~uintptr_t(kOdHugePageSize - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, advice);
}

inline void odAdviseHugePages(void* begin, size_t size)
{
#ifdef MADV_HUGEPAGE
    odAdviseWholeHugePages(begin, size, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)size;
#endif
}

// Gives the whole huge pages inside a range back to the system; the range reads as
// zeros afterwards. For memory that will not be read again.
inline void odReleaseHugePages(const void* begin, size_t size) { odAdviseWholeHugePages(begin, size, MADV_DONTNEED); }
