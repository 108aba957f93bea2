// Output to the command line: princ prin1 print terpri prompt. The optional
// file argument of princ/prin1/print is accepted and ignored.
#include "platform/host/lisp/Arguments.h"
#include "platform/host/lisp/Interpreter.h"

namespace lisp {
namespace {

Builtin printer(QString (*text)(const Value&), const char* before, const char* after)
{
    return [text, before, after](Interpreter& in, const Args& a) -> Value {
        expectCount(a, 0, 2);
        if (a.empty())
            return Interpreter::noValue();  // (princ) ends a script quietly
        in.write(QLatin1String(before) + text(a[0]) + QLatin1String(after));
        return a[0];
    };
}

}  // namespace

void registerOutputBuiltins(Interpreter& in)
{
    in.defineBuiltin(QStringLiteral("princ"), printer(princText, "", ""));
    in.defineBuiltin(QStringLiteral("prin1"), printer(prin1Text, "", ""));
    in.defineBuiltin(QStringLiteral("print"), printer(prin1Text, "\n", " "));
    in.defineBuiltin(QStringLiteral("terpri"), [](Interpreter& i, const Args& a) -> Value {
        expectCount(a, 0, 1);
        i.write(QStringLiteral("\n"));
        return nullptr;
    });
    in.defineBuiltin(QStringLiteral("prompt"), [](Interpreter& i, const Args& a) -> Value {
        expectCount(a, 1, 1);
        i.write(stringArg(a[0]));
        return nullptr;
    });
}

}  // namespace lisp
