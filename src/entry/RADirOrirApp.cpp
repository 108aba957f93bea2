/*
 * Fills the function map from the callable-function table, then applies any waiting service pack,
 * which may end the host.
 */
#include "src/entry/RADirOrirApp.h"

#include "src/entry/FunctionTable.h"
#include "src/entry/ServicePack.h"
#include "src/module/HostText.h"

void CRADirOrirApp::RegisterFunctions()
{
    for (const CallableFunction& function : CallableFunctions())
        AddFunction(FromHostText(function.name), function.handler);

    ApplyPendingServicePack();
}
