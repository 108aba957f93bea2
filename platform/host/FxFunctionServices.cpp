/*
 * Variadic front ends for the virtual services: print hands its argument list to vprint, and
 * runCommand builds a resbuf chain from (type, value) pairs, runs it with runCommandChain and
 * releases it.
 */
#include "platform/host/FxFunctionServices.h"

int CFxFunctionServices::print(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int status = vprint(format, args);
    va_end(args);
    return status;
}

int CFxFunctionServices::runCommand(int type, ...)
{
    va_list args;
    va_start(args, type);
    resbuf* head = nullptr;
    resbuf** tail = &head;
    bool valid = true;
    for (; type != 0; type = va_arg(args, int)) {
        resbuf* node = acutNewRb(static_cast<int16_t>(type));
        switch (type) {
        case RTSTR: node->resval.rstring = acutNewString(va_arg(args, const char16_t*)); break;
        // Variadic shorts arrive promoted to int, so the value is read as an int and then
        // narrowed.
        case RTSHORT: node->resval.rint = static_cast<int16_t>(va_arg(args, int)); break;
        case RTLONG: node->resval.rlong = va_arg(args, int); break;
        case RTREAL: node->resval.rreal = va_arg(args, double); break;
        case RTNIL: case RTT: case RTLB: case RTLE: break;
        default: valid = false; break;  // the value's size is unknown: stop reading
        }
        *tail = node;
        tail = &node->next;
        if (!valid)
            break;
    }
    va_end(args);
    // After an unknown type nothing runs and RTERROR is returned; the chain is released on both
    // paths.
    const int status = valid ? runCommandChain(head) : RTERROR;
    acutRelRb(head);
    return status;
}
