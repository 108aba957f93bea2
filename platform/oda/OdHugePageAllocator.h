#pragma once
// A standard allocator for containers that may grow to megabytes while a drawing is read
// (object id lists, the handle table): an allocation of a huge page or more is aligned
// to huge pages and asks for them, so it is backed a fault per 2 MiB instead of a fault
// per 4 KiB page; smaller ones are plain heap memory.
#include "platform/oda/OdMemoryAdvice.h"
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

template <class T>
class OdHugePageAllocator {
public:
    using value_type = T;
    OdHugePageAllocator() = default;
    template <class U>
    OdHugePageAllocator(const OdHugePageAllocator<U>&) {}

    T* allocate(size_t count)
    {
        if (!isHuge(count))
            return std::allocator<T>().allocate(count);
        if (count > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        size_t size = count * sizeof(T);
        return static_cast<T*>(odAllocateHugePages(size));
    }
    void deallocate(T* items, size_t count)
    {
        if (isHuge(count))
            std::free(items);
        else
            std::allocator<T>().deallocate(items, count);
    }
    friend bool operator==(const OdHugePageAllocator&, const OdHugePageAllocator&) { return true; }

private:
    static bool isHuge(size_t count) { return count >= kOdHugePageSize / sizeof(T); }
};
