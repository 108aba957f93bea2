#pragma once
// Memory for the objects a reader makes: cut from large blocks in turn and given back
// all at once with the database, instead of one allocation per object. Blocks grow
// with the drawing; the large ones ask the system for huge pages, which a drawing of
// hundreds of megabytes fills far faster than small pages. A block is backed with
// memory a step at a time ahead of use, not a fault per page and not all at once, so a
// drawing holds little more than it fills. Memory lent by a reader (the part of the
// file's text it has finished with) is used before new memory is taken: it is backed
// already, and new memory would cost the system a page-clearing first.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

class OdDbObjectArena {
public:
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

    // Lends the arena memory it does not own, for objects to be made in later; its owner
    // keeps it until the arena is gone.
    void lend(char* begin, size_t size);
    // Gives the system back the huge pages of lent memory that no object has taken.
    void releaseUnusedLent();

private:
    static constexpr size_t kAlignment = alignof(std::max_align_t);
    void makeRoom(size_t size);
    void addBlock(size_t atLeast);

    struct Block {
        char* begin;
        size_t size;
        bool lent;   // not the arena's to free
    };
    void remember(const Block& block);
    void use(const Block& block, size_t backingStep);
    std::vector<Block> m_blocks;   // by address, for owns()
    std::vector<Block> m_lent;     // lent and not yet used, in the order lent
    size_t m_nextLent = 0;
    char* m_next = nullptr;
    char* m_end = nullptr;        // of the part of the current block backed so far
    char* m_blockEnd = nullptr;
    size_t m_backingStep = 0;
    size_t m_nextBlockSize = 64 * 1024;
};

// A standard allocator over an arena, for containers that last as long as it: what
// they give back stays in the arena until the arena goes. Without an arena it is the
// plain heap, so an object's containers can be filled from its database's arena while it
// is read and from the heap when it is made or copied elsewhere: a container moved into
// another takes its memory along, a copy goes to the heap.
template <class T>
class OdDbArenaAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    OdDbArenaAllocator() = default;
    explicit OdDbArenaAllocator(OdDbObjectArena& arena) : m_arena(&arena) {}
    template <class U>
    OdDbArenaAllocator(const OdDbArenaAllocator<U>& other) : m_arena(other.arena())
    {
    }

    T* allocate(size_t count)
    {
        return m_arena ? static_cast<T*>(m_arena->allocate(count * sizeof(T))) : std::allocator<T>().allocate(count);
    }
    void deallocate(T* items, size_t count)
    {
        if (!m_arena)
            std::allocator<T>().deallocate(items, count);
    }
    OdDbArenaAllocator select_on_container_copy_construction() const { return {}; }
    OdDbObjectArena* arena() const { return m_arena; }
    friend bool operator==(const OdDbArenaAllocator& a, const OdDbArenaAllocator& b) { return a.m_arena == b.m_arena; }

private:
    OdDbObjectArena* m_arena = nullptr;
};

// A vector whose items may lie in an arena (see OdDbArenaAllocator).
template <class T> using OdDbArenaVector = std::vector<T, OdDbArenaAllocator<T>>;
