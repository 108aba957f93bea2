#pragma once
// Advice to the system about large memory ranges a reader fills. The first touch of
// fresh memory costs more than parsing what goes into it: a fault per page, each an
// exception that a virtual machine makes dear. Huge pages take one fault per 2 MiB;
// populating a range ahead takes one call for all its pages. Advice only: a system
// that does not know it leaves the memory as it was.
#if !__has_include(<odinternal/OdMemoryAdvice.h>)
#error "odinternal/ holds the drawing database's own internals: outside platform/oda, use its public headers"
#endif
#include "platform/oda/OdDbLargeAllocator.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

constexpr size_t kOdHugePageSize = 2 * 1024 * 1024;
static_assert(kOdLargeAllocation == kOdHugePageSize, "large memory comes in whole huge pages");
constexpr size_t kOdPageSize = 4096;   // the smallest page; the edges a population rounds to

// Applies madvise's advice to the whole huge pages inside [begin, begin + size).
inline void odAdviseWholeHugePages(const void* begin, size_t size, int advice)
{
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + kOdHugePageSize - 1) & ~uintptr_t(kOdHugePageSize - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(begin) + size) & ~uintptr_t(kOdHugePageSize - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, advice);
}

// Asks for huge pages behind a range not yet touched.
inline void odAdviseHugePages(void* begin, size_t size)
{
#ifdef MADV_HUGEPAGE
    odAdviseWholeHugePages(begin, size, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)size;
#endif
}

// Memory of at least size bytes in whole huge pages, asking for them; size becomes the
// rounded size. Freed with std::free. Throws std::bad_alloc when there is none.
inline void* odAllocateHugePages(size_t& size)
{
    if (size > SIZE_MAX - kOdHugePageSize)
        throw std::bad_alloc();
    size = (size + kOdHugePageSize - 1) & ~(kOdHugePageSize - 1);
    void* memory = std::aligned_alloc(kOdHugePageSize, size);
    if (!memory)
        throw std::bad_alloc();
    odAdviseHugePages(memory, size);
    return memory;
}

// Backs a range about to be written with memory now, in one call instead of a fault
// per page. Every page the range touches is backed: the pages at its edges are mapped
// already, and backing them changes nothing in them.
inline void odPopulateForWriting(void* begin, size_t size)
{
#ifdef MADV_POPULATE_WRITE
    if (size == 0)
        return;
    const uintptr_t first = reinterpret_cast<uintptr_t>(begin) & ~uintptr_t(kOdPageSize - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(begin) + size + kOdPageSize - 1) & ~uintptr_t(kOdPageSize - 1);
    madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)size;
#endif
}

// Gives the whole huge pages inside a range back to the system; they read as zeros
// afterwards. For memory that will not be read again. Smaller pieces are kept: a process
// that reads drawing after drawing would take them back at a fault per page.
inline void odReleaseHugePages(const void* begin, size_t size)
{
    odAdviseWholeHugePages(begin, size, MADV_DONTNEED);
}
