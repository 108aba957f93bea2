#pragma once
// A standard allocator for containers that may grow to megabytes while a drawing is read
// (object id lists, the handle table). Small allocations are plain heap memory; large
// ones come from the drawing database's own scheme for large memory.
#include <cstddef>
#include <cstdint>
#include <memory>

// The size from which an allocation is large.
constexpr size_t kOdLargeAllocation = 2 * 1024 * 1024;
// Large memory of at least size bytes, aligned for any object; throws std::bad_alloc.
void* odAllocateLarge(size_t size);
void odFreeLarge(void* memory);

template <class T>
class OdDbLargeAllocator {
public:
    using value_type = T;
    OdDbLargeAllocator() = default;
    template <class U>
    OdDbLargeAllocator(const OdDbLargeAllocator<U>&) {}

    T* allocate(size_t count)
    {
        if (!isLarge(count))
            return std::allocator<T>().allocate(count);
        if (count > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(odAllocateLarge(count * sizeof(T)));
    }
    void deallocate(T* items, size_t count)
    {
        if (isLarge(count))
            odFreeLarge(items);
        else
            std::allocator<T>().deallocate(items, count);
    }
    friend bool operator==(const OdDbLargeAllocator&, const OdDbLargeAllocator&) { return true; }

private:
    static bool isLarge(size_t count) { return count >= kOdLargeAllocation / sizeof(T); }
};
