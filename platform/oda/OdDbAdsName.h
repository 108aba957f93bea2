#pragma once
// Entity names as the host's interpreter passes them (RTENAME): two 64-bit integers.
#include "platform/oda/OdDbObjectId.h"
#include <cstdint>

// Names an object id (null id gives {0, 0}).
void odGetAdsName(int64_t name[2], OdDbObjectId id);
// The id a name stands for; false (and a null id) when it names no live database's object.
bool odGetObjectId(OdDbObjectId& id, const int64_t name[2]);
