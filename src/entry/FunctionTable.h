#pragma once
// The module's callable functions: the name the add-in's scripts call and the
// handler the host runs for it, in registration order. A new function is one row
// of the table and its handler.
#include <span>

#include "platform/host/FxFunctionServices.h"

struct CallableFunction {
    const char16_t* name;      // compared exactly, case and all
    FunctionHandler handler;   // the handler inside the error boundary
};

std::span<const CallableFunction> CallableFunctions();
