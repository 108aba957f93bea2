#include "platform/oda/OdDbObjectArena.h"
#include "platform/oda/OdMemoryAdvice.h"
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>

namespace {
constexpr size_t kHugePage = kOdHugePageSize;
constexpr size_t kLargestBlock = 4 * kHugePage;
constexpr size_t kSmallBackingStep = 64 * 1024;
}

OdDbObjectArena::~OdDbObjectArena()
{
    for (const Block& block : m_blocks)
        std::free(block.begin);
}

void OdDbObjectArena::makeRoom(size_t size)
{
    if (size_t(m_blockEnd - m_next) < size)
        addBlock(size);
    // a large request, often a reserve that is never filled, is backed one step only;
    // the rest of it is backed as it is written
    const size_t step = std::min(size_t(m_blockEnd - m_end), m_backingStep);
    odPopulateForWriting(m_end, step);
    m_end = std::max(m_end + step, m_next + size);
}

void OdDbObjectArena::addBlock(size_t atLeast)
{
    size_t size = std::max(m_nextBlockSize, atLeast);
    m_nextBlockSize = std::min(m_nextBlockSize * 2, kLargestBlock);
    // a small drawing would fill only part of its first huge page, and a huge page is
    // memory taken whole
    const bool huge = size >= 2 * kHugePage;
    if (huge)
        size = (size + kHugePage - 1) & ~(kHugePage - 1);
    char* begin = static_cast<char*>(huge ? std::aligned_alloc(kHugePage, size) : std::malloc(size));
    if (!begin)
        throw std::bad_alloc();
    if (huge)
        odAdviseHugePages(begin, size);
    const Block block{begin, size};
    m_blocks.insert(std::upper_bound(m_blocks.begin(), m_blocks.end(), block,
                                     [](const Block& a, const Block& b) { return std::less<>()(a.begin, b.begin); }),
                    block);
    m_next = begin;
    m_end = begin;
    m_blockEnd = begin + size;
    m_backingStep = huge ? kHugePage : kSmallBackingStep;
}

bool OdDbObjectArena::owns(const void* object) const
{
    const char* at = static_cast<const char*>(object);
    const auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), at,
                                        [](const char* p, const Block& b) { return std::less<>()(p, b.begin); });
    if (after == m_blocks.begin())
        return false;
    const Block& block = *std::prev(after);
    return !std::less<>()(at, block.begin) && std::less<>()(at, block.begin + block.size);
}
