// Compiled, with the include path the module's sources get, by the test
// oda_internals_refuse_the_module, which expects it to fail: the module reaches the
// drawing database through its public headers only.
#include "platform/oda/internal/odinternal/OdDbObjectArena.h"
