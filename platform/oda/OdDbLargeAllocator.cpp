/*
 * Large blocks come from odAllocateHugePages and go back through std::free.
 */
#include "platform/oda/OdDbLargeAllocator.h"
#include "odinternal/OdMemoryAdvice.h"
#include <cstdlib>

void* odAllocateLarge(size_t size)
{
    return odAllocateHugePages(size);
}

void odFreeLarge(void* memory)
{
    std::free(memory);
}
