#pragma once
// The per-document services through which a module defines its functions,
// receives arguments, hands back results and reaches the interpreter.
#include <cstdarg>
#include <cstdint>
#include "platform/host/resbuf.h"

using FunctionHandler = int (*)();

class CFxFunctionServices {
public:
    virtual ~CFxFunctionServices() = default;

    virtual int defineFunction(const char16_t* name, FunctionHandler handler) = 0;
    virtual int undefineFunction(const char16_t* name) = 0;

    // Head of the argument chain of the current call (null without arguments),
    // owned by the caller from then on.
    virtual resbuf* getArguments() = 0;
    virtual void releaseChain(resbuf* chain) = 0;
    virtual resbuf* newNode(int16_t type) = 0;

    // Exactly one of these sets the result of the current call.
    virtual int returnNil() = 0;
    virtual int returnT() = 0;
    virtual int returnNothing() = 0;
    virtual int returnInteger(int32_t value) = 0;
    virtual int returnText(const char16_t* text) = 0;
    virtual int returnList(const resbuf* head) = 0;  // the caller keeps the chain

    // printf-style: %d %i %u %x %ld %f %g %c as in C, %s takes a const char16_t*.
    int print(const char16_t* format, ...);
    virtual int vprint(const char16_t* format, va_list args) = 0;

    // call: first node RTSTR function name, then the arguments; *result receives
    // the result chain (or null), owned by the caller.
    virtual int invoke(const resbuf* call, resbuf** result) = 0;
    virtual int evaluate(const char16_t* expression, resbuf** result) = 0;
    // RTNORM and a chain owned by the caller when the variable has a value.
    virtual int getVariable(const char16_t* name, resbuf** value) = 0;
    virtual int setVariable(const char16_t* name, const resbuf* value) = 0;

    // (type, value) pairs ended by a 0 type: runCommand(RTSTR, u"_LANGUAGE", RTSTR, u"11", 0).
    // RTSTR takes const char16_t*, RTSHORT/RTLONG an int, RTREAL a double.
    int runCommand(int type, ...);
    virtual int runCommandChain(const resbuf* inputs) = 0;
};
