#pragma once
// The one error boundary of the callable functions: the host calls every handler
// through it. A handler settles the failures its function describes itself; one
// that it lets through is written to the log and ends the call as an error of the
// script, with its description, so the run that made the call fails.
#include <exception>

#include "platform/host/FxFunctionServices.h"
#include "src/module/ModuleCommand.h"

// Ends a call whose handler threw: logs it and throws one std::runtime_error
// that carries its description.
[[noreturn]] void EndFailedCall(const std::exception_ptr& failure);

// The handler as the host calls it: one command around it, inside the boundary.
template <FunctionHandler Handler>
int AsCommand()
{
    const ModuleCommand command;
    try {
        return Handler();
    } catch (...) {
        EndFailedCall(std::current_exception());
    }
}
