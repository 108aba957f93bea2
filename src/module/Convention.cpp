/*
 * Links command handlers to the host's function services of the active document: reading a
 * handler's arguments, printing, building and returning result lists, calling interpreter
 * functions, and reading or setting interpreter variables. Each entry point looks up the services
 * at call time and does nothing, or gives a default, when there is no active document. Result
 * chains are built from acutNewRb nodes. Chains received from invoke, evaluate or getVariable are
 * released here after conversion, and HandlerArguments hands its argument chain back to the
 * services when destroyed.
 */
#include "src/module/Convention.h"

#include <limits>

#include "platform/host/FxSystemServices.h"
#include "src/module/HostText.h"

CFxFunctionServices* ActiveFunctionServices()
{
    CFxDocument* document = ACTIVE_DOCUMENT();
    return document ? document->functionServices() : nullptr;
}

OdDbDatabase* CurrentDatabase()
{
    CFxDocument* document = ACTIVE_DOCUMENT();
    return document ? document->database() : nullptr;
}

// ---- Arguments

bool GetStringArg(QString& text)
{
    HandlerArguments arguments;
    if (!arguments.isType(0, RTSTR))
        return false;
    text = arguments.textAt(0);
    return true;
}

bool GetTwoStringArgs(QString& first, QString& second)
{
    HandlerArguments arguments;
    // If either argument is missing or is not a string, both are rejected and neither output is
    // changed.
    if (!arguments.isType(0, RTSTR) || !arguments.isType(1, RTSTR))
        return false;
    first = arguments.textAt(0);
    second = arguments.textAt(1);
    return true;
}

QString ArgStringAt(const resbuf* chain, int index)
{
    const resbuf* node = chain;
    // Steps index nodes along the raw chain, so a sub-list's RTLB and each of its elements count
    // separately, unlike ArgumentItems. A short chain or a non-string node gives an empty string.
    for (int step = 0; node && step < index; ++step)
        node = node->next;
    if (!node || node->restype != RTSTR)
        return QString();
    return FromHostText(node->resval.rstring);
}

HandlerArguments::HandlerArguments()
    : m_services(ActiveFunctionServices())
{
    if (m_services)
        m_head = m_services->getArguments();
}

HandlerArguments::~HandlerArguments()
{
    // The chain came from getArguments, so it goes back to the same services rather than through
    // acutRelRb.
    if (m_services && m_head)
        m_services->releaseChain(m_head);
}

const resbuf* HandlerArguments::at(int index) const
{
    // A negative index gives null, so isType with a negative index is false.
    if (index < 0)
        return nullptr;
    const resbuf* node = m_head;
    for (int step = 0; node && step < index; ++step)
        node = node->next;
    return node;
}

int HandlerArguments::count() const
{
    int count = 0;
    for (const resbuf* node = m_head; node; node = node->next)
        ++count;
    return count;
}

bool HandlerArguments::isType(int index, int16_t type) const
{
    const resbuf* node = at(index);
    return node && node->restype == type;
}

int HandlerArguments::invalid(const QString& functionName) const
{
    return fail(InvalidArgumentsMessage(functionName));
}

int HandlerArguments::fail(const QString& message, int status) const
{
    // Prints the message and makes the handler's result nil, then passes the given status back, so
    // a handler can end with return on this call.
    if (m_services) {
        m_services->print(u"%s", HostText(message));
        m_services->returnNil();
    }
    return status;
}

QString InvalidArgumentsMessage(const QString& functionName)
{
    // For example, "ADD" gives "*Error*: Invalid Arguments for ADD" followed by a newline, which
    // fail prints as is.
    return QStringLiteral("*Error*: Invalid Arguments for ") + functionName + QLatin1Char('\n');
}

// ---- Results and output

void PrintText(const QString& text)
{
    if (CFxFunctionServices* services = ActiveFunctionServices())
        services->print(u"%s", HostText(text));
}

int ReturnStringList(const QStringList& texts)
{
    ResultListBuilder list;
    for (const QString& text : texts)
        list.addText(text);
    return list.returnResult();
}

int ReturnText(const QString& text)
{
    if (CFxFunctionServices* services = ActiveFunctionServices())
        services->returnText(HostText(text));
    return RTNORM;
}

ResultListBuilder::~ResultListBuilder()
{
    // The chain is freed here even after returnResult has passed it to the services.
    acutRelRb(m_head);
}

void ResultListBuilder::append(resbuf* node)
{
    // The tail pointer keeps each append constant time; the first node also becomes the head.
    if (m_tail)
        m_tail->next = node;
    else
        m_head = node;
    m_tail = node;
}

void ResultListBuilder::beginList() { append(acutNewRb(RTLB)); }
void ResultListBuilder::endList() { append(acutNewRb(RTLE)); }
void ResultListBuilder::addNil() { append(acutNewRb(RTNIL)); }
void ResultListBuilder::addT() { append(acutNewRb(RTT)); }

void ResultListBuilder::addText(const QString& text)
{
    resbuf* node = acutNewRb(RTSTR);
    node->resval.rstring = acutNewString(HostText(text));
    append(node);
}

void ResultListBuilder::addInteger(int32_t value)
{
    // Values from -32768 to 32767 go as RTSHORT and others as RTLONG; for example, -5 becomes
    // RTSHORT and 40000 becomes RTLONG.
    const bool fitsShort = value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
    resbuf* node = acutNewRb(fitsShort ? RTSHORT : RTLONG);
    if (fitsShort)
        node->resval.rint = static_cast<int16_t>(value);
    else
        node->resval.rlong = value;
    append(node);
}

void ResultListBuilder::addReal(double value)
{
    resbuf* node = acutNewRb(RTREAL);
    node->resval.rreal = value;
    append(node);
}

int ResultListBuilder::returnResult()
{
    CFxFunctionServices* services = ActiveFunctionServices();
    if (!services)
        return RTNORM;
    // A builder with no nodes returns nil rather than an empty list.
    if (m_head)
        services->returnList(m_head);
    else
        services->returnNil();
    return RTNORM;
}

// ---- Interpreter calls

namespace {

resbuf* newTextNode(const QString& text)
{
    resbuf* node = acutNewRb(RTSTR);
    node->resval.rstring = acutNewString(HostText(text));
    return node;
}

resbuf* newCallChain(const QString& name, const QStringList& arguments)
{
    resbuf* call = newTextNode(name);
    resbuf* tail = call;
    for (const QString& argument : arguments) {
        tail->next = newTextNode(argument);
        tail = tail->next;
    }
    return call;
}

// Runs the call, converts its result and releases it.
template <typename Result, typename Convert>
Result invokeAndConvert(const QString& name, const QStringList& arguments, Result empty, Convert convert)
{
    // The result is released on both paths, so a throwing converter neither leaks it nor lets the
    // exception escape; the caller then gets the given empty value.
    resbuf* result = InvokeFunction(name, arguments);
    try {
        Result converted = convert(result);
        acutRelRb(result);
        return converted;
    } catch (...) {
        acutRelRb(result);
        return empty;
    }
}

}  // namespace

resbuf* InvokeFunction(const QString& name, const QStringList& arguments)
{
    resbuf* call = nullptr;
    try {
        CFxFunctionServices* services = ActiveFunctionServices();
        if (!services)
            return nullptr;
        // The chain is the function name followed by each argument as a string node. The returned
        // result is the caller's to release, as invokeAndConvert does.
        call = newCallChain(name, arguments);
        resbuf* result = nullptr;
        services->invoke(call, &result);
        acutRelRb(call);
        return result;
    } catch (...) {
        acutRelRb(call);
        return nullptr;
    }
}

void InvokeFunctionVoid(const QString& name, const QStringList& arguments)
{
    invokeAndConvert(name, arguments, 0, [](const resbuf*) { return 0; });
}

int InvokeFunctionInt(const QString& name, const QStringList& arguments)
{
    // Only RTSHORT and RTLONG results count; a real, string or nil result, or no result, gives 0.
    return invokeAndConvert(name, arguments, 0, [](const resbuf* result) {
        if (!result)
            return 0;
        if (result->restype == RTSHORT)
            return static_cast<int>(result->resval.rint);
        if (result->restype == RTLONG)
            return static_cast<int>(result->resval.rlong);
        return 0;
    });
}

bool InvokeFunctionBool(const QString& name, const QStringList& arguments)
{
    // Any result other than nil counts as true, including 0 or an empty string; a failed call with
    // no result is false.
    return invokeAndConvert(name, arguments, false,
                            [](const resbuf* result) { return result && result->restype != RTNIL; });
}

QString InvokeFunctionString(const QString& name, const QStringList& arguments)
{
    return invokeAndConvert(name, arguments, QString(), [](const resbuf* result) {
        return result && result->restype == RTSTR ? FromHostText(result->resval.rstring) : QString();
    });
}

bool EvaluateExpression(const QString& expression)
{
    try {
        CFxFunctionServices* services = ActiveFunctionServices();
        if (!services)
            return true;
        // The progn runs every form of the expression and the trailing (princ) ends it quietly.
        // The value is discarded, so true only means evaluate did not throw, and no active
        // document also counts as success.
        const QString wrapped = QStringLiteral("(progn ") + expression + QStringLiteral(" (princ))");
        resbuf* result = nullptr;
        services->evaluate(HostText(wrapped), &result);
        acutRelRb(result);
        return true;
    } catch (...) {
        return false;
    }
}

// ---- Interpreter variables

namespace {

CFxFunctionServices* servicesOf(CFxDocument* document)
{
    // A null document means the active one.
    if (!document)
        document = ACTIVE_DOCUMENT();
    return document ? document->functionServices() : nullptr;
}

}  // namespace

QString GetVariableText(const QString& name, const QString& defaultText)
{
    CFxFunctionServices* services = ActiveFunctionServices();
    if (!services)
        return defaultText;
    resbuf* value = nullptr;
    const int status = services->getVariable(HostText(name), &value);
    if (status != RTNORM || !value) {
        acutRelRb(value);
        return defaultText;
    }
    // A variable that holds a non-string value gives an empty text, not defaultText.
    const QString text = value->restype == RTSTR ? FromHostText(value->resval.rstring) : QString();
    acutRelRb(value);
    return text;
}

bool GetVariableFlag(const QString& name, CFxDocument* document)
{
    CFxFunctionServices* services = servicesOf(document);
    if (!services)
        return false;
    resbuf* value = nullptr;
    const int status = services->getVariable(HostText(name), &value);
    // A variable counts as set when it exists and is not nil, so values such as 0 or "" count as
    // set.
    const bool set = status == RTNORM && value && value->restype != RTNIL;
    acutRelRb(value);
    return set;
}

void SetVariableText(const QString& name, const QString& text, CFxDocument* document)
{
    CFxFunctionServices* services = servicesOf(document);
    if (!services)
        return;
    resbuf* value = newTextNode(text);
    services->setVariable(HostText(name), value);
    acutRelRb(value);
}
