#pragma once
// A standard allocator for the containers of objects read from a file: while an object
// is read they take their memory from its database's arena (which gives it back only
// with the database); when it is made or copied elsewhere, from the plain heap. A
// container moved into another takes its memory along; a copy always goes to the heap,
// so that it may outlive the database.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

class OdDbObjectArena;
// Room for size bytes in the arena, aligned for any object.
void* odArenaAllocate(OdDbObjectArena& arena, size_t size);

template <class T>
class OdDbArenaAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    constexpr OdDbArenaAllocator() = default;
    constexpr explicit OdDbArenaAllocator(OdDbObjectArena& arena) : m_arena(&arena) {}
    template <class U>
    constexpr OdDbArenaAllocator(const OdDbArenaAllocator<U>& other) : m_arena(other.arena())
    {
    }

    T* allocate(size_t count)
    {
        if (!m_arena)
            return std::allocator<T>().allocate(count);
        if (count > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(odArenaAllocate(*m_arena, count * sizeof(T)));
    }
    void deallocate(T* items, size_t count)
    {
        if (!m_arena)
            std::allocator<T>().deallocate(items, count);
    }
    constexpr OdDbArenaAllocator select_on_container_copy_construction() const { return {}; }
    constexpr OdDbObjectArena* arena() const { return m_arena; }
    friend bool operator==(const OdDbArenaAllocator& a, const OdDbArenaAllocator& b) { return a.m_arena == b.m_arena; }

private:
    OdDbObjectArena* m_arena = nullptr;
};

// A vector whose items may lie in an arena.
template <class T> using OdDbArenaVector = std::vector<T, OdDbArenaAllocator<T>>;
