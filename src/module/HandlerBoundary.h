#pragma once
// The one error boundary of the callable functions: the host calls every handler
// through it. A handler settles the failures its function describes itself; one
// that it lets through ends here, never in the host: it is printed on the command
// line and written to the log, the result is nil and the status RTERROR.
#include <exception>

#include "platform/host/FxFunctionServices.h"
#include "src/module/ModuleCommand.h"

// Ends a call whose handler threw. Returns RTERROR.
int EndFailedCall(const std::exception_ptr& failure);

// The handler as the host calls it: one command around it, inside the boundary.
template <FunctionHandler Handler>
int AsCommand()
{
    const ModuleCommand command;
    try {
        return Handler();
    } catch (...) {
        return EndFailedCall(std::current_exception());
    }
}
