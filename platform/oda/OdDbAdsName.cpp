/*
 * Converts between object ids and two-integer entity names. Before using the address a name holds,
 * it checks that address against the registry of live databases.
 */
#include "platform/oda/OdDbAdsName.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdLiveDatabases.h"

OdLiveDatabases& odLiveDatabases()
{
    static OdLiveDatabases databases;
    return databases;
}

// The name is the database's address and the object's handle: both can be checked.
void odGetAdsName(int64_t name[2], OdDbObjectId id)
{
    // Element 0 holds the database's address and element 1 the object's handle.
    name[0] = id.isNull() ? 0 : int64_t(reinterpret_cast<intptr_t>(id.database()));
    name[1] = id.isNull() ? 0 : int64_t(id.handle().value());
}

bool odGetObjectId(OdDbObjectId& id, const int64_t name[2])
{
    id = OdDbObjectId();
    auto* db = reinterpret_cast<OdDbDatabase*>(intptr_t(name[0]));
    // The registry is checked before the pointer is dereferenced, so a name whose database is not
    // registered gives false.
    if (!db || !odLiveDatabases().contains(db))
        return false;
    id = db->getOdDbObjectId(OdDbHandle(uint64_t(name[1])));
    return !id.isNull();
}
