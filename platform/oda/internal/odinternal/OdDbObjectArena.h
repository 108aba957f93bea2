#pragma once
// Memory for the objects a reader makes: cut from large blocks in turn and given back
// all at once with the database, instead of one allocation per object. Blocks grow
// with the drawing; the large ones ask the system for huge pages, which a drawing of
// hundreds of megabytes fills far faster than small pages. A block is backed with
// memory a step at a time ahead of use, not a fault per page and not all at once, so a
// drawing holds little more than it fills. Memory lent by a reader (the part of the
// file's text it has finished with) is used before new memory is taken: it is backed
// already, and new memory would cost the system a page-clearing first.
//
// The rules the scheme relies on, checked where they can be:
// - the objects in the arena are destroyed, never deleted, and before the arena goes;
// - lent memory lies in the text the arena holds, and is lent in file order, once;
// - what the arena's containers copy goes to the heap (OdDbArenaAllocator).
#if !__has_include(<odinternal/OdDbObjectArena.h>)
#error "odinternal/ holds the drawing database's own internals: outside platform/oda, use its public headers"
#endif
#include "platform/oda/OdDbArenaAllocator.h"
#include <QByteArray>
#include <cstddef>
#include <vector>

class OdDbObjectArena {
public:
    static constexpr size_t kAlignment = alignof(std::max_align_t);

    OdDbObjectArena() = default;
    OdDbObjectArena(const OdDbObjectArena&) = delete;
    OdDbObjectArena& operator=(const OdDbObjectArena&) = delete;
    ~OdDbObjectArena();   // frees the blocks; the objects in them must be destroyed first

    // Room for an object of that size, aligned for any object.
    void* allocate(size_t size)
    {
        size = (size + kAlignment - 1) & ~(kAlignment - 1);
        if (size_t(m_end - m_next) < size)
            makeRoom(size);
        void* room = m_next;
        m_next += size;
        return room;
    }
    // Whether the object lies in this arena's memory.
    bool owns(const void* object) const;

    // Keeps the text a reader reads from for as long as the arena lasts, so that the
    // reader may lend its parts.
    void holdLentText(const QByteArray& text) { m_lentText = text; }
    // Lends the arena a part of that text the reader has finished with, for objects to
    // be made in later.
    void lend(char* begin, size_t size);
    // Gives the system back the huge pages of lent memory that no object has taken.
    void releaseUnusedLent();

private:
    void makeRoom(size_t size);
    void addBlock(size_t atLeast);

    struct Block {
        char* begin;
        size_t size;
        bool lent;   // not the arena's to free
    };
    void remember(const Block& block);
    void use(const Block& block, size_t backingStep);
    QByteArray m_lentText;         // outlives the blocks, some of which lie in it
    std::vector<Block> m_blocks;   // by address, for owns()
    std::vector<Block> m_lent;     // lent and not yet used, in the order lent
    size_t m_nextLent = 0;
    const char* m_lentUpTo = nullptr;   // the end of what was lent so far
    char* m_next = nullptr;
    char* m_end = nullptr;        // of the part of the current block backed so far
    char* m_blockEnd = nullptr;
    size_t m_backingStep = 0;
    size_t m_nextBlockSize = 64 * 1024;
};

// A copy of an arena container must not take the arena along: a copy may outlive it.
static_assert(!std::allocator_traits<OdDbArenaAllocator<int>>::propagate_on_container_copy_assignment::value);
static_assert(OdDbArenaAllocator<int>().select_on_container_copy_construction().arena() == nullptr);
