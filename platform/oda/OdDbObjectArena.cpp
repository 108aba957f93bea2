/*
 * Objects are cut from blocks kept sorted by address. The inline allocate in the header moves
 * m_next up to m_end, and makeRoom either backs one more step of the current block or, through
 * addBlock, moves to a new block. addBlock takes the next lent block when it is big enough;
 * otherwise it allocates one, either from the heap or as huge pages, and doubles the next default
 * size up to kLargestBlock. Every block passes through remember, so owns can search it, and
 * through use, which resets the cursors. Only the arena's own blocks are freed here. Lent ones
 * that were never used go back through releaseUnusedLent.
 */
#include "odinternal/OdDbObjectArena.h"
#include "odinternal/OdMemoryAdvice.h"
#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <functional>
#include <new>

namespace {
constexpr size_t kHugePage = kOdHugePageSize;
// Default block sizes double from 64 KiB up to this cap, but a single larger request still gets a
// block of its own size, because addBlock takes the larger of the two.
constexpr size_t kLargestBlock = 4 * kHugePage;
// Backing step for heap blocks; blocks of huge pages are backed a whole huge page at a time
// instead.
constexpr size_t kSmallBackingStep = 64 * 1024;
}

// Forwards to the arena's allocate, with the same alignment rounding and growth.
void* odArenaAllocate(OdDbObjectArena& arena, size_t size)
{
    return arena.allocate(size);
}

OdDbObjectArena::~OdDbObjectArena()
{
    // Lent blocks stay with whoever lent them, so only blocks from addBlock are freed.
    for (const Block& block : m_blocks)
        if (!block.lent)
            std::free(block.begin);
}

void OdDbObjectArena::makeRoom(size_t size)
{
    // Even the unbacked rest of the current block is too short, so a new block becomes current.
    if (size_t(m_blockEnd - m_next) < size)
        addBlock(size);
    // a large request, often a reserve that is never filled, is backed one step only;
    // the rest of it is backed as it is written
    const size_t step = std::min(size_t(m_blockEnd - m_end), m_backingStep);
    // For a lent block m_end already equals m_blockEnd, so the step is 0 and nothing is populated.
    odPopulateForWriting(m_end, step);
    // Example: with a 64 KiB step and a 1 MiB request at the start of a block, 64 KiB is populated
    // but m_end moves to m_next + 1 MiB.
    m_end = std::max(m_end + step, m_next + size);
}

void OdDbObjectArena::addBlock(size_t atLeast)
{
    // Only the next lent block is looked at, in the order lent. One that is too small stays queued
    // and is tried again on the next call.
    if (m_nextLent < m_lent.size() && m_lent[m_nextLent].size >= atLeast) {
        use(m_lent[m_nextLent++], 0);   // backed already
        return;
    }
    // Example: the first call with atLeast 100 KiB gives a 100 KiB block, and the next default
    // becomes 128 KiB.
    size_t size = std::max(m_nextBlockSize, atLeast);
    m_nextBlockSize = std::min(m_nextBlockSize * 2, kLargestBlock);
    // a small drawing would fill only part of its first huge page, and a huge page is
    // memory taken whole
    const bool huge = size >= 2 * kHugePage;
    char* begin = static_cast<char*>(huge ? odAllocateHugePages(size) : std::malloc(size));
    if (!begin)
        throw std::bad_alloc();
    const Block block{begin, size, false};
    remember(block);
    // m_end starts at the block's start, so the makeRoom that called this backs the first step
    // itself.
    use(block, huge ? kHugePage : kSmallBackingStep);
}

void OdDbObjectArena::remember(const Block& block)
{
    // Inserts after any block with an equal start. std::less gives a total order even for pointers
    // from unrelated allocations, which keeps m_blocks sorted for owns.
    m_blocks.insert(std::upper_bound(m_blocks.begin(), m_blocks.end(), block,
                                     [](const Block& a, const Block& b) { return std::less<>()(a.begin, b.begin); }),
                    block);
}

void OdDbObjectArena::use(const Block& block, size_t backingStep)
{
    m_next = block.begin;
    // A backing step of 0 marks memory that is already backed, such as a lent block, so all of it
    // counts as backed at once.
    m_end = backingStep ? block.begin : block.begin + block.size;
    m_blockEnd = block.begin + block.size;
    m_backingStep = backingStep;
}

void OdDbObjectArena::lend(char* begin, size_t size)
{
    // Lent ranges must lie inside m_lentText and come in ascending, non-overlapping order; only
    // these asserts check that.
    assert(begin >= m_lentText.constData() && begin + size <= m_lentText.constData() + m_lentText.size());
    assert(begin >= m_lentUpTo && "lent twice, or out of order");
    m_lentUpTo = begin + size;
    const uintptr_t at = reinterpret_cast<uintptr_t>(begin);
    const uintptr_t aligned = (at + kAlignment - 1) & ~uintptr_t(kAlignment - 1);
    // The start is rounded up to kAlignment and the bytes before it are dropped; a range no longer
    // than that gap is ignored. Example: with 16-byte alignment, a range at 0x1008 of 100 bytes
    // becomes 92 bytes at 0x1010.
    if (size <= aligned - at)
        return;
    const Block block{reinterpret_cast<char*>(aligned), size - (aligned - at), true};
    remember(block);
    m_lent.push_back(block);
}

void OdDbObjectArena::releaseUnusedLent()
{
    for (size_t i = m_nextLent; i < m_lent.size(); ++i)
        odReleaseHugePages(m_lent[i].begin, m_lent[i].size);
    // Heap and huge-page blocks always get a nonzero step, so a step of 0 means the current block
    // is lent, and its tail from m_next is released too.
    const bool currentLent = m_backingStep == 0 && m_next;
    if (currentLent)
        odReleaseHugePages(m_next, size_t(m_blockEnd - m_next));
    // After this, addBlock takes no more lent memory.
    m_lent.clear();
    m_nextLent = 0;
}

bool OdDbObjectArena::owns(const void* object) const
{
    const char* at = static_cast<const char*>(object);
    // Binary search for the first block starting after the address; the one before it is the only
    // block that could contain it.
    const auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), at,
                                        [](const char* p, const Block& b) { return std::less<>()(p, b.begin); });
    // The address lies below every block.
    if (after == m_blocks.begin())
        return false;
    const Block& block = *std::prev(after);
    return !std::less<>()(at, block.begin) && std::less<>()(at, block.begin + block.size);
}
