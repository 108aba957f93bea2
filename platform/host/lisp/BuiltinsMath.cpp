// Arithmetic and comparison. Integers are 32-bit and wrap as in AutoLISP; a
// real anywhere in an operation makes the result real.
#include "platform/host/lisp/Arguments.h"
#include "platform/host/lisp/Interpreter.h"

#include <cmath>

namespace lisp {
namespace {

// Keeps the low 32 bits in two's complement: 2147483647 + 1 computed in 64 bits is 2147483648,
// which wraps to -2147483648.
int32_t wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// numberArg is applied to every argument, so a non-number errors here before any arithmetic is
// done.
bool anyReal(const Args& args)
{
    for (const Value& v : args)
        if (numberArg(v)->type == Type::Real)
            return true;
    return false;
}

template <typename IntOp, typename RealOp>
Value fold(const Args& args, int32_t identity, IntOp intOp, RealOp realOp)
{
    // With no arguments the identity is returned; each caller passes 0.
    if (args.empty())
        return makeInt(identity);
    // One real anywhere makes the whole fold run in doubles, integers before it included: (+ 1
    // 2.0) gives 3.0.
    if (anyReal(args)) {
        double acc = numberValue(args[0]);
        for (size_t i = 1; i < args.size(); ++i)
            acc = realOp(acc, numberValue(args[i]));
        return makeReal(acc);
    }
    // Reading integer is sound here because anyReal has already checked that every argument is a
    // number and none is real.
    int32_t acc = args[0]->integer;
    for (size_t i = 1; i < args.size(); ++i)
        acc = intOp(acc, args[i]->integer);
    return makeInt(acc);
}

Value plus(Interpreter&, const Args& a)
{
    return fold(a, 0, [](int32_t x, int32_t y) { return wrap(int64_t(x) + y); }, [](double x, double y) { return x + y; });
}

Value minus(Interpreter&, const Args& a)
{
    if (a.size() == 1) {
        numberArg(a[0]);
        // A single argument is negated; -(-2147483648) wraps back to -2147483648.
        return a[0]->type == Type::Int ? makeInt(wrap(-int64_t(a[0]->integer))) : makeReal(-a[0]->real);
    }
    // Several arguments fold from the left: (- 10 3 2) gives 5.
    return fold(a, 0, [](int32_t x, int32_t y) { return wrap(int64_t(x) - y); }, [](double x, double y) { return x - y; });
}

Value times(Interpreter&, const Args& a)
{
    return fold(a, 0, [](int32_t x, int32_t y) { return wrap(int64_t(x) * y); }, [](double x, double y) { return x * y; });
}

Value divide(Interpreter&, const Args& a)
{
    auto zero = [] { fail(QStringLiteral("divide by zero")); };
    // Integer division truncates toward zero, (/ 7 2) gives 3 while (/ 7 2.0) gives 3.5; a lone
    // argument comes back unchanged.
    return fold(a, 0,
        [&](int32_t x, int32_t y) {
            if (y == 0) zero();
            // Dividing in 64 bits lets -2147483648 / -1 give 2147483648, which wraps to
            // -2147483648 instead of overflowing int32.
            return wrap(int64_t(x) / y);
        },
        [&](double x, double y) {
            if (y == 0) zero();
            return x / y;
        });
}

Value remainder(Interpreter&, const Args& a)
{
    expectCount(a, 1, SIZE_MAX);
    return fold(a, 0,
        [](int32_t x, int32_t y) {
            if (y == 0) fail(QStringLiteral("divide by zero"));
            // The sign follows the dividend: (rem -7 2) gives -1, and fmod keeps the same rule for
            // reals.
            return wrap(int64_t(x) % y);
        },
        [](double x, double y) {
            if (y == 0) fail(QStringLiteral("divide by zero"));
            return std::fmod(x, y);
        });
}

Value extreme(const Args& a, bool wantMax)
{
    if (a.empty())
        return makeInt(0);
    // Values are compared as doubles, and ties keep the earlier argument because the test is
    // strict; (max 1 2.5) gives 2.5 and (max 3 2.5) gives 3.0.
    const bool real = anyReal(a);
    size_t best = 0;
    for (size_t i = 1; i < a.size(); ++i) {
        const double x = numberValue(a[i]), b = numberValue(a[best]);
        if (wantMax ? x > b : x < b)
            best = i;
    }
    return real ? makeReal(numberValue(a[best])) : a[best];
}

Value unary(const Args& a, int32_t delta)
{
    expectCount(a, 1, 1);
    numberArg(a[0]);
    // Backs 1+ and 1-: the type is kept and integers wrap, so (1+ 2147483647) gives -2147483648.
    return a[0]->type == Type::Int ? makeInt(wrap(int64_t(a[0]->integer) + delta)) : makeReal(a[0]->real + delta);
}

// = < > <= >= compare numbers, or strings, pairwise along the arguments.
template <typename Test>
Value compareChain(const Args& a, Test test)
{
    // Only adjacent pairs are tested, and a single argument passes trivially, giving T.
    expectCount(a, 1, SIZE_MAX);
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        const Value &x = a[i], &y = a[i + 1];
        int order;
        if (isNumber(x) && isNumber(y)) {
            const double dx = numberValue(x), dy = numberValue(y);
            // Numbers compare as doubles, so (= 1 1.0) is true.
            order = dx < dy ? -1 : (dx > dy ? 1 : 0);
        } else if (is(x, Type::Str) && is(y, Type::Str)) {
            // QString::compare is case-sensitive and orders by UTF-16 code units.
            order = QString::compare(x->text, y->text);
        } else {
            // When x is acceptable but the pair still fails, the complaint names y; otherwise it
            // names x.
            badArgument("numberp:", isNumber(x) || is(x, Type::Str) ? y : x);
        }
        if (!test(order))
            return nullptr;
    }
    return T();
}

Value notEqual(Interpreter&, const Args& a)
{
    expectCount(a, 1, SIZE_MAX);
    // true when some neighbouring pair differs
    for (size_t i = 0; i + 1 < a.size(); ++i)
        if (!compareChain({a[i], a[i + 1]}, [](int o) { return o == 0; }))
            return T();
    return nullptr;
}

}  // namespace

void registerMathBuiltins(Interpreter& in)
{
    in.defineBuiltin(QStringLiteral("+"), plus);
    in.defineBuiltin(QStringLiteral("-"), minus);
    in.defineBuiltin(QStringLiteral("*"), times);
    in.defineBuiltin(QStringLiteral("/"), divide);
    in.defineBuiltin(QStringLiteral("rem"), remainder);
    in.defineBuiltin(QStringLiteral("1+"), [](Interpreter&, const Args& a) { return unary(a, 1); });
    in.defineBuiltin(QStringLiteral("1-"), [](Interpreter&, const Args& a) { return unary(a, -1); });
    in.defineBuiltin(QStringLiteral("abs"), [](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        numberArg(a[0]);
        // llabs of -2147483648 gives 2147483648, which wraps back to -2147483648.
        return a[0]->type == Type::Int ? makeInt(wrap(std::llabs(a[0]->integer))) : makeReal(std::fabs(a[0]->real));
    });
    in.defineBuiltin(QStringLiteral("min"), [](Interpreter&, const Args& a) { return extreme(a, false); });
    in.defineBuiltin(QStringLiteral("max"), [](Interpreter&, const Args& a) { return extreme(a, true); });
    in.defineBuiltin(QStringLiteral("fix"), [](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        numberArg(a[0]);
        // Reals truncate toward zero, 2.7 gives 2 and -2.7 gives -2; integers come back as the
        // same object.
        return a[0]->type == Type::Int ? a[0] : makeInt(wrap(static_cast<int64_t>(std::trunc(a[0]->real))));
    });
    in.defineBuiltin(QStringLiteral("float"), [](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        return makeReal(numberValue(numberArg(a[0])));
    });
    in.defineBuiltin(QStringLiteral("zerop"), [](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        return boolValue(numberValue(numberArg(a[0])) == 0);
    });
    in.defineBuiltin(QStringLiteral("minusp"), [](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        return boolValue(numberValue(numberArg(a[0])) < 0);
    });
    in.defineBuiltin(QStringLiteral("numberp"), [](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        return boolValue(isNumber(a[0]));
    });
    in.defineBuiltin(QStringLiteral("="), [](Interpreter&, const Args& a) { return compareChain(a, [](int o) { return o == 0; }); });
    in.defineBuiltin(QStringLiteral("/="), notEqual);
    in.defineBuiltin(QStringLiteral("<"), [](Interpreter&, const Args& a) { return compareChain(a, [](int o) { return o < 0; }); });
    in.defineBuiltin(QStringLiteral(">"), [](Interpreter&, const Args& a) { return compareChain(a, [](int o) { return o > 0; }); });
    in.defineBuiltin(QStringLiteral("<="), [](Interpreter&, const Args& a) { return compareChain(a, [](int o) { return o <= 0; }); });
    in.defineBuiltin(QStringLiteral(">="), [](Interpreter&, const Args& a) { return compareChain(a, [](int o) { return o >= 0; }); });
}

}  // namespace lisp
