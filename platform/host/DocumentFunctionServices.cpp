/*
 * Connects module functions to the document's Lisp interpreter. defineFunction records each
 * handler under its upper-case name and registers a builtin that goes through callHandler.
 * callHandler pushes a Call frame holding the Lisp arguments and runs the handler. The handler
 * reads those arguments with getArguments and sets its result with the return methods, both on the
 * innermost frame. The remaining methods let a module call Lisp functions, evaluate text, read or
 * set globals and run commands. Values cross between resbuf chains and Lisp values, and a
 * conversion that fails becomes RTERROR.
 */
#include "platform/host/DocumentFunctionServices.h"

#include "platform/host/CommandLine.h"
#include "platform/host/HostCommands.h"
#include "platform/host/HostDocument.h"
#include "platform/host/Marshal.h"
#include "platform/host/Printf.h"
#include "platform/host/lisp/LispError.h"
#include "platform/host/lisp/Printer.h"

#include <exception>

namespace host {

using namespace lisp;

namespace {

// A null pointer becomes an empty QString, which defineFunction and setVariable reject.
QString text(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }

}  // namespace

DocumentFunctionServices::DocumentFunctionServices(CHostDocument& document) : m_document(document) {}

int DocumentFunctionServices::defineFunction(const char16_t* name, FunctionHandler handler)
{
    const QString functionName = text(name);
    if (functionName.isEmpty() || !handler)
        return RTERROR;
    // The key is upper case, so lookups ignore case; defining a name again replaces its handler.
    m_defined.insert(functionName.toUpper(), handler);
    m_document.interpreter().defineBuiltin(
        functionName,
        [this, functionName, handler](Interpreter&, const Args& args) { return callHandler(functionName, handler, args); },
        Type::ExSubr);
    return RTNORM;
}

int DocumentFunctionServices::undefineFunction(const char16_t* name)
{
    Interpreter& in = m_document.interpreter();
    // Only globals of type ExSubr, that is functions defined through this service, can be removed
    // here.
    if (!is(in.global(text(name)), Type::ExSubr))
        return RTERROR;  // a variable or a function of the script keeps its value
    in.setGlobal(text(name), nullptr);
    // Dropping the entry makes any copy of the old function fail in callHandler instead of running
    // the handler.
    m_defined.remove(text(name).toUpper());
    return RTNORM;
}

Value DocumentFunctionServices::callHandler(const QString& name, FunctionHandler handler, const Args& args)
{
    // A copy of a function that was undefined, or redefined with another handler, no longer
    // matches and fails with "no function definition".
    if (m_defined.value(name.toUpper()) != handler)
        fail(QStringLiteral("no function definition: %1").arg(name.toUpper()));
    m_calls.push_back(Call{args, std::nullopt});
    // The guard pops the frame on a normal return and on every exception, so nested calls leave
    // m_calls balanced.
    struct Pop {
        std::vector<Call>& calls;
        ~Pop() { calls.pop_back(); }
    } pop{m_calls};
    try {
        handler();  // the status is the handler's own affair; the result was set through us
    } catch (const LispError&) {
        throw;
    } catch (const std::exception& error) {
        fail(QStringLiteral("%1 failed: %2").arg(name, QString::fromUtf8(error.what())));
    } catch (...) {
        fail(QStringLiteral("%1 failed").arg(name));
    }
    // The result is copied out before the guard pops the frame at return.
    const std::optional<Value> result = m_calls.back().result;
    return result ? *result : Interpreter::noValue();
}

resbuf* DocumentFunctionServices::getArguments()
{
    // Outside a handler call there are no arguments to give.
    if (m_calls.empty())
        return nullptr;
    try {
        // A new chain is built on every call from the innermost frame's arguments.
        return chainFromItems(m_calls.back().arguments);
    } catch (const LispError&) {
        return nullptr;  // an argument that cannot be passed (a function): none at all
    }
}

void DocumentFunctionServices::releaseChain(resbuf* chain) { acutRelRb(chain); }

resbuf* DocumentFunctionServices::newNode(int16_t type) { return acutNewRb(type); }

// Only the innermost call's result is set; a later return call overrides an earlier one.
int DocumentFunctionServices::setResult(Value value)
{
    if (m_calls.empty())
        return RTERROR;
    m_calls.back().result = std::move(value);
    return RTNORM;
}

// returnNil stores the value nil, whereas returnNothing clears the result so that the call yields
// noValue.
int DocumentFunctionServices::returnNil() { return setResult(nullptr); }
int DocumentFunctionServices::returnT() { return setResult(T()); }
int DocumentFunctionServices::returnInteger(int32_t value) { return setResult(makeInt(value)); }
int DocumentFunctionServices::returnText(const char16_t* value) { return setResult(makeStr(text(value))); }

int DocumentFunctionServices::returnNothing()
{
    if (m_calls.empty())
        return RTERROR;
    m_calls.back().result.reset();
    return RTNORM;
}

int DocumentFunctionServices::returnList(const resbuf* head)
{
    try {
        // If the chain cannot be converted, the error is printed and the result becomes nil, so
        // the call still returns a value.
        return setResult(listFrom(itemsFromChain(head)));
    } catch (const LispError& error) {
        WriteCommandLineError(QStringLiteral("; error: %1\n").arg(error.reason));
        setResult(nullptr);
        return RTERROR;
    }
}

int DocumentFunctionServices::vprint(const char16_t* format, va_list args)
{
    WriteCommandLine(FormatPrintf(format, args));
    return RTNORM;
}

int DocumentFunctionServices::invoke(const resbuf* call, resbuf** result)
{
    if (result)
        *result = nullptr;
    // The head of the chain must be an RTSTR with text naming the function; the rest of the chain
    // holds its arguments.
    if (!call || call->restype != RTSTR || !call->resval.rstring)
        return RTERROR;
    const QString name = text(call->resval.rstring);
    try {
        const Args args = itemsFromChain(call->next);
        Interpreter& in = m_document.interpreter();
        const Value fn = in.global(name);
        if (!isFunction(fn))
            return RTERROR;  // the caller learns it from the status; nothing ran, nothing to report
        // Errors raised while the function runs are printed and turned into RTERROR; *result then
        // stays null.
        const Value value = in.apply(fn, args);
        if (result)
            *result = chainFromValue(value);
        return RTNORM;
    } catch (const LispError& error) {
        WriteCommandLineError(QStringLiteral("; error: %1\n").arg(error.reason));
        return RTERROR;
    }
}

int DocumentFunctionServices::evaluate(const char16_t* expression, resbuf** result)
{
    if (result)
        *result = nullptr;
    const Interpreter::Outcome outcome = m_document.interpreter().evaluateText(text(expression));
    // On errors *result stays null; the caller learns of the failure only from the status.
    if (outcome.errors)
        return RTERROR;
    // A successful evaluation with no value returns RTNORM and a null result.
    if (result && outcome.hasValue) {
        try {
            *result = chainFromValue(outcome.value);
        } catch (const LispError&) {
            return RTERROR;  // a function value has no chain form
        }
    }
    return RTNORM;
}

int DocumentFunctionServices::getVariable(const char16_t* name, resbuf** value)
{
    if (value)
        *value = nullptr;
    const Value v = m_document.interpreter().global(text(name));
    // An unbound name is an error, not nil.
    if (!v)
        return RTERROR;
    try {
        if (value)
            *value = chainFromValue(v);
        return RTNORM;
    } catch (const LispError&) {
        return RTERROR;
    }
}

int DocumentFunctionServices::setVariable(const char16_t* name, const resbuf* value)
{
    const QString variable = text(name);
    // The name T, in any case, cannot be set.
    if (variable.isEmpty() || variable.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0)
        return RTERROR;
    try {
        m_document.interpreter().setGlobal(variable, valueFromChain(value));
        return RTNORM;
    } catch (const LispError&) {
        return RTERROR;
    }
}

int DocumentFunctionServices::runCommandChain(const resbuf* inputs)
{
    try {
        const Args items = itemsFromChain(inputs);
        // The first item must be the command name as a string; each later item becomes one input
        // variant.
        if (items.empty() || !is(items.front(), Type::Str))
            return RTERROR;
        QVariantList values;
        for (size_t i = 1; i < items.size(); ++i)
            values.append(variantFromValue(items[i]));
        // The command's own status is passed back to the caller.
        return RunCommand(m_document, items.front()->text, values);
    } catch (const LispError&) {
        return RTERROR;
    }
}

}  // namespace host
