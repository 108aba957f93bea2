// List functions: car cdr and their c[ad]r combinations, cons list append
// reverse length nth last member assoc subst mapcar apply listp atom null not eq equal.
#include "platform/host/lisp/Arguments.h"
#include "platform/host/lisp/Interpreter.h"

namespace lisp {
namespace {

// car of nil is nil; any other non-cons value is an argument error.
Value carOf(const Value& v)
{
    if (!v) return nullptr;
    if (v->type != Type::Cons) badArgument("consp", v);
    return v->car;
}

// Same rule as carOf: cdr of nil is nil, a non-cons atom is an error.
Value cdrOf(const Value& v)
{
    if (!v) return nullptr;
    if (v->type != Type::Cons) badArgument("consp", v);
    return v->cdr;
}

// "cadr" applies d then a: the letters act from the right.
Builtin accessor(const QString& letters)
{
    // letters holds only the inner a/d run. For "ad" on (1 2 3), i=1 applies cdr giving (2 3),
    // then i=0 applies car giving 2, so the name "cadr" reads right to left.
    return [letters](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        Value v = a[0];
        for (int i = letters.size() - 1; i >= 0; --i)
            v = letters.at(i) == u'a' ? carOf(v) : cdrOf(v);
        return v;
    };
}

// Recurses over every a/d string up to remaining letters long; from an empty start with 4 this
// defines 2+4+8+16 = 30 accessors, car through cddddr. The empty top-level string defines nothing.
void defineAccessors(Interpreter& in, const QString& letters, int remaining)
{
    if (letters.size() >= 1)
        in.defineBuiltin(QLatin1Char('c') + letters + QLatin1Char('r'), accessor(letters));
    if (remaining == 0)
        return;
    defineAccessors(in, letters + QLatin1Char('a'), remaining - 1);
    defineAccessors(in, letters + QLatin1Char('d'), remaining - 1);
}

Value append(Interpreter&, const Args& a)
{
    ListBuilder out;
    // Every argument, the last one too, is copied element by element into a fresh list, so the
    // result shares no cells with its arguments.
    for (const Value& list : a)
        for (const Value& item : toVector(listArg(list)))
            out.add(item);
    return out.take();
}

Value reverse(Interpreter&, const Args& a)
{
    expectCount(a, 1, 1);
    Value out;
    // Consing each element onto the front reverses the order; the walk stops at the first
    // non-cons, so a dotted tail is dropped.
    for (Value cell = listArg(a[0]); is(cell, Type::Cons); cell = cell->cdr)
        out = cons(cell->car, out);
    return out;
}

Value length(Interpreter&, const Args& a)
{
    expectCount(a, 1, 1);
    int32_t count = 0;
    // Only cons cells are counted: (length '(1 2 . 3)) gives 2.
    for (Value cell = listArg(a[0]); is(cell, Type::Cons); cell = cell->cdr)
        ++count;
    return makeInt(count);
}

Value nth(Interpreter&, const Args& a)
{
    expectCount(a, 2, 2);
    // (nth 1 '(a b c)) gives b; a negative index or one past the end gives nil.
    int32_t index = intArg(a[0]);
    if (index < 0)
        return nullptr;
    for (Value cell = listArg(a[1]); is(cell, Type::Cons); cell = cell->cdr)
        if (index-- == 0)
            return cell->car;
    return nullptr;
}

Value last(Interpreter&, const Args& a)
{
    expectCount(a, 1, 1);
    Value cell = listArg(a[0]);
    if (!cell)
        return nullptr;
    // Stops at the last cons cell, so a dotted tail is skipped: (last '(1 2 . 3)) gives 2.
    while (is(cell->cdr, Type::Cons))
        cell = cell->cdr;
    return cell->car;
}

Value member(Interpreter&, const Args& a)
{
    expectCount(a, 2, 2);
    for (Value cell = listArg(a[1]); is(cell, Type::Cons); cell = cell->cdr)
        if (equalValues(a[0], cell->car))
            return cell;
    return nullptr;
}

Value assoc(Interpreter&, const Args& a)
{
    expectCount(a, 2, 2);
    for (Value cell = listArg(a[1]); is(cell, Type::Cons); cell = cell->cdr)
        if (is(cell->car, Type::Cons) && equalValues(a[0], cell->car->car))
            return cell->car;
    return nullptr;
}

Value subst(Interpreter&, const Args& a)
{
    expectCount(a, 3, 3);
    ListBuilder out;
    // Argument order is (subst new old list); only top-level elements are compared, nested lists
    // are not searched.
    for (const Value& item : toVector(listArg(a[2])))
        out.add(equalValues(item, a[1]) ? a[0] : item);
    return out.take();
}

Value mapcar(Interpreter& in, const Args& a)
{
    expectCount(a, 2, SIZE_MAX);
    std::vector<Value> lists(a.begin() + 1, a.end());
    // Every list is checked before any call, so a bad argument fails before the function runs even
    // once.
    for (const Value& list : lists)
        listArg(list);
    ListBuilder out;
    while (true) {
        Args call;
        for (Value& list : lists) {
            // Ends as soon as any list runs out, so (mapcar '+ '(1 2 3) '(10 20)) gives (11 22).
            if (!is(list, Type::Cons))
                return out.take();
            call.push_back(list->car);
            // Advances the local copy held in lists; the caller's lists are untouched.
            list = list->cdr;
        }
        out.add(in.apply(a[0], call));
    }
}

Value applyFunction(Interpreter& in, const Args& a)
{
    expectCount(a, 2, 2);
    // The list's elements become the separate arguments: (apply '+ '(1 2)) calls + with 1 and 2.
    return in.apply(a[0], toVector(listArg(a[1])));
}

}  // namespace

void registerListBuiltins(Interpreter& in)
{
    defineAccessors(in, QString(), 4);
    in.defineBuiltin(QStringLiteral("cons"), [](Interpreter&, const Args& a) {
        expectCount(a, 2, 2);
        return cons(a[0], a[1]);
    });
    in.defineBuiltin(QStringLiteral("list"), [](Interpreter&, const Args& a) { return listFrom(a); });
    in.defineBuiltin(QStringLiteral("append"), append);
    in.defineBuiltin(QStringLiteral("reverse"), reverse);
    in.defineBuiltin(QStringLiteral("length"), length);
    in.defineBuiltin(QStringLiteral("nth"), nth);
    in.defineBuiltin(QStringLiteral("last"), last);
    in.defineBuiltin(QStringLiteral("member"), member);
    in.defineBuiltin(QStringLiteral("assoc"), assoc);
    in.defineBuiltin(QStringLiteral("subst"), subst);
    in.defineBuiltin(QStringLiteral("mapcar"), mapcar);
    in.defineBuiltin(QStringLiteral("apply"), applyFunction);
    in.defineBuiltin(QStringLiteral("listp"), [](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        return boolValue(isList(a[0]));
    });
    in.defineBuiltin(QStringLiteral("atom"), [](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        // nil is not a cons, so it counts as an atom.
        return boolValue(!is(a[0], Type::Cons));
    });
    const Builtin isNil = [](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        // One function serves both null and not, since nil is the only false value.
        return boolValue(!a[0]);
    };
    in.defineBuiltin(QStringLiteral("null"), isNil);
    in.defineBuiltin(QStringLiteral("not"), isNil);
    in.defineBuiltin(QStringLiteral("eq"), [](Interpreter&, const Args& a) {
        expectCount(a, 2, 2);
        return boolValue(eqValues(a[0], a[1]));
    });
    in.defineBuiltin(QStringLiteral("equal"), [](Interpreter&, const Args& a) {
        expectCount(a, 2, 3);
        // The optional third argument is a numeric tolerance handed to equalValues; without it
        // numbers must match exactly.
        return boolValue(equalValues(a[0], a[1], a.size() == 3 ? numberValue(numberArg(a[2])) : 0.0));
    });
}

}  // namespace lisp
