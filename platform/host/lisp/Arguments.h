/*
 * Validators that either return their argument, typed where useful, or throw through fail with a
 * message in AutoLISP's form.
 */
#pragma once
// Typed argument checks shared by the built-ins, with AutoLISP's uniform errors.
#include "platform/host/lisp/LispError.h"
#include "platform/host/lisp/Printer.h"
#include "platform/host/lisp/Value.h"

namespace lisp {

inline void expectCount(const Args& args, size_t minimum, size_t maximum)
{
    // Too few is reported before too many; expectCount(a, 0, 0) accepts only an empty list.
    if (args.size() < minimum)
        fail(QStringLiteral("too few arguments"));
    if (args.size() > maximum)
        fail(QStringLiteral("too many arguments"));
}

[[noreturn]] inline void badArgument(const char* expected, const Value& got)
{
    // The expected predicate comes first, then the offending value as prin1Text shows it.
    fail(QStringLiteral("bad argument type: %1 %2").arg(QLatin1String(expected), prin1Text(got)));
}

inline const Value& numberArg(const Value& v)
{
    if (!isNumber(v))
        badArgument("numberp:", v);
    return v;
}

inline int32_t intArg(const Value& v)
{
    if (!is(v, Type::Int))
        badArgument("fixnump:", v);
    return v->integer;
}

inline const QString& stringArg(const Value& v)
{
    if (!is(v, Type::Str))
        badArgument("stringp", v);
    return v->text;
}

inline const Value& listArg(const Value& v)
{
    if (!isList(v))
        badArgument("listp", v);
    return v;
}

inline const Value& symbolArg(const Value& v)
{
    if (!is(v, Type::Sym))
        badArgument("symbolp", v);
    return v;
}

// nil is represented by the null Value.
inline Value boolValue(bool b) { return b ? T() : nullptr; }

}  // namespace lisp
