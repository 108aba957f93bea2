#pragma once
// Handlers defined through recordingStatus<handler> leave the status they returned in
// g_lastStatus: the interpreter does not show it, and the tests check it.
#include "platform/host/FxFunctionServices.h"

inline int g_lastStatus = 0;

template <FunctionHandler handler>
int recordingStatus()
{
    g_lastStatus = handler();
    return g_lastStatus;
}
