#include "platform/oda/OdDbObjectWalk.h"
#include "platform/oda/OdDbObject.h"

// First the stub, then the object, then its XData: each step needs the one before in
// memory already.
void odFetchAhead(std::span<const OdDbObjectId> ids, size_t index)
{
    const size_t count = ids.size();
    const OdDbObjectId* at = ids.data();
    if (index + 12 < count)
        __builtin_prefetch(at[index + 12].stub());
    if (index + 6 < count && at[index + 6].stub())
        __builtin_prefetch(at[index + 6].stub()->object);
    if (index + 3 < count && at[index + 3].stub() && at[index + 3].stub()->object)
        __builtin_prefetch(at[index + 3].stub()->object->xData().data());
}
