// The interpreter on itself: eval set boundp type read atoms-family.
#include "platform/host/lisp/Arguments.h"
#include "platform/host/lisp/Interpreter.h"
#include "platform/host/lisp/Reader.h"

namespace lisp {
namespace {

Value typeOf(Interpreter&, const Args& a)
{
    expectCount(a, 1, 1);
    // nil has no object to inspect, so it gives nil instead of a type name.
    if (!a[0])
        return nullptr;
    // The switch names every Type case it lists; the name goes back as a symbol, so (type 1) gives
    // the symbol INT and (type '(1)) gives LIST.
    const char* name = "";
    switch (a[0]->type) {
    case Type::Int: name = "INT"; break;
    case Type::Real: name = "REAL"; break;
    case Type::Str: name = "STR"; break;
    case Type::Sym: name = "SYM"; break;
    case Type::Cons: name = "LIST"; break;
    case Type::Subr: name = "SUBR"; break;
    case Type::Usubr: name = "USUBR"; break;
    case Type::ExSubr: name = "EXRXSUBR"; break;
    case Type::Ename: name = "ENAME"; break;
    }
    return symbol(QLatin1String(name));
}

// (atoms-family format [names]): format 0 symbols, 1 names. With a list of
// names: each one that is bound (as symbol or name), nil for the others.
Value atomsFamily(Interpreter& in, const Args& a)
{
    expectCount(a, 1, 2);
    const int32_t format = intArg(a[0]);
    if (format != 0 && format != 1)
        badArgument("0 or 1:", a[0]);
    // Format 0 makes each entry a symbol and format 1 a string, for the T entry and the bound
    // names alike.
    auto item = [format](const QString& name) { return format == 0 ? symbol(name) : makeStr(name); };
    ListBuilder out;
    if (a.size() == 2 && a[1]) {
        for (const Value& name : toVector(listArg(a[1]))) {
            // Names are upper-cased before the lookup, as the globals are keyed, so "car" and
            // "CAR" both find the built-in.
            const QString text = stringArg(name).toUpper();
            // An unbound name still adds an element (nil), so the result lines up one-to-one with
            // the given names.
            out.add(in.global(text) ? item(text) : nullptr);
        }
    } else {
        // T is added up front because eval and boundp treat it as bound without consulting the
        // globals.
        out.add(item(QStringLiteral("T")));
        for (const QString& name : in.boundNames())
            out.add(item(name));
    }
    return out.take();
}

Value readText(Interpreter&, const Args& a)
{
    expectCount(a, 0, 1);
    if (a.empty())
        return nullptr;
    Reader reader(stringArg(a[0]));
    // Only the first expression of the text is read; text with nothing to read gives nil.
    return reader.atEnd() ? nullptr : reader.read();
}

}  // namespace

void registerEvalBuiltins(Interpreter& in)
{
    in.defineBuiltin(QStringLiteral("eval"), [](Interpreter& i, const Args& a) {
        expectCount(a, 1, 1);
        return i.eval(a[0]);
    });
    in.defineBuiltin(QStringLiteral("set"), [](Interpreter& i, const Args& a) {
        expectCount(a, 2, 2);
        // symbolArg also rejects a non-symbol first argument, so (set "x" 1) fails as well.
        if (symbolArg(a[0]) == T())
            fail(QStringLiteral("attempt to modify a protected symbol: T"));
        i.setGlobal(a[0]->text, a[1]);
        return a[1];
    });
    in.defineBuiltin(QStringLiteral("boundp"), [](Interpreter& i, const Args& a) {
        expectCount(a, 1, 1);
        // (boundp nil) gives nil at once and never reaches symbolArg.
        if (!a[0])
            return Value();
        return boolValue(symbolArg(a[0]) == T() || i.global(a[0]->text));
    });
    in.defineBuiltin(QStringLiteral("type"), typeOf);
    in.defineBuiltin(QStringLiteral("read"), readText);
    in.defineBuiltin(QStringLiteral("atoms-family"), atomsFamily);
}

}  // namespace lisp
