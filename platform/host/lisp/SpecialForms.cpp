// quote setq defun lambda function if cond progn while repeat foreach and or:
// the forms whose arguments are not all evaluated first.
#include "platform/host/lisp/Arguments.h"
#include "platform/host/lisp/Interpreter.h"

namespace lisp {
namespace {

// Only proper elements are kept; a dotted tail in a call is ignored.
Args formsOf(const Value& forms) { return toVector(forms); }

Value quoteForm(Interpreter&, const Value& forms)
{
    const Args args = formsOf(forms);
    expectCount(args, 1, 1);
    return args[0];
}

Value setqForm(Interpreter& in, const Value& forms)
{
    Value result;
    // Steps two cells at a time over name/value pairs, so an odd count fails on the last name.
    // (setq) with no pairs returns nil.
    for (Value cell = forms; is(cell, Type::Cons); cell = cell->cdr->cdr) {
        const Value& name = symbolArg(cell->car);
        if (!is(cell->cdr, Type::Cons))
            fail(QStringLiteral("too few arguments: setq"));
        if (name == T())
            fail(QStringLiteral("attempt to modify a protected symbol: T"));
        // Each value is evaluated and stored before the next pair is read, so (setq a 1 b a) sets
        // B to 1.
        result = in.eval(cell->cdr->car);
        in.setGlobal(name->text, result);
    }
    return result;
}

// (params... / locals...) body...
Value makeFunction(const QString& name, const Value& definition)
{
    // (defun f) or (lambda) with no parameter list fails here.
    if (!is(definition, Type::Cons))
        fail(QStringLiteral("too few arguments"));
    listArg(definition->car);
    ListBuilder parameters, locals;
    bool afterSlash = false;
    // For (a b / c) the parameters are (A B) and the locals are (C). Every item after the first
    // "/" is a local.
    for (const Value& item : toVector(definition->car)) {
        if (isSymbolNamed(item, "/")) {
            afterSlash = true;
            continue;
        }
        symbolArg(item);
        (afterSlash ? locals : parameters).add(item);
    }
    // The body is the rest of the definition list, shared rather than copied.
    auto fn = std::make_shared<Object>(Type::Usubr);
    fn->text = name;
    fn->car = parameters.take();
    fn->locals = locals.take();
    fn->cdr = definition->cdr;
    return fn;
}

Value defunForm(Interpreter& in, const Value& forms)
{
    if (!is(forms, Type::Cons))
        fail(QStringLiteral("too few arguments"));
    const Value& name = symbolArg(forms->car);
    // The function is stored as the symbol's global value, and defun returns the symbol itself.
    in.setGlobal(name->text, makeFunction(name->text, forms->cdr));
    return name;
}

Value lambdaForm(Interpreter&, const Value& forms)
{
    return makeFunction(QStringLiteral("LAMBDA"), forms);
}

Value functionForm(Interpreter& in, const Value& forms)
{
    const Args args = formsOf(forms);
    expectCount(args, 1, 1);
    // (function (lambda ...)) is evaluated into a function object. Anything else, such as a
    // symbol, is returned unevaluated.
    if (is(args[0], Type::Cons) && isSymbolNamed(args[0]->car, "LAMBDA"))
        return in.eval(args[0]);
    return args[0];
}

Value ifForm(Interpreter& in, const Value& forms)
{
    const Args args = formsOf(forms);
    expectCount(args, 2, 3);
    // Only the chosen branch is evaluated. Without an else part, a false test gives nil.
    if (in.eval(args[0]))
        return in.eval(args[1]);
    return args.size() == 3 ? in.eval(args[2]) : nullptr;
}

Value condForm(Interpreter& in, const Value& forms)
{
    for (const Value& clause : formsOf(forms)) {
        if (!is(clause, Type::Cons))
            badArgument("listp", clause);
        Value test = in.eval(clause->car);
        // A clause holding only a test, like (x), returns the test's value.
        if (test)
            return clause->cdr ? in.evalBody(clause->cdr) : test;
    }
    return nullptr;
}

Value prognForm(Interpreter& in, const Value& forms) { return in.evalBody(forms); }

Value whileForm(Interpreter& in, const Value& forms)
{
    if (!is(forms, Type::Cons))
        fail(QStringLiteral("too few arguments"));
    Value result;
    // The test is evaluated again before each pass. The result is nil when the body never runs.
    while (in.eval(forms->car))
        result = in.evalBody(forms->cdr);
    return result;
}

Value repeatForm(Interpreter& in, const Value& forms)
{
    if (!is(forms, Type::Cons))
        fail(QStringLiteral("too few arguments"));
    // The count is evaluated once. A zero or negative count runs nothing and gives nil.
    const int32_t count = intArg(in.eval(forms->car));
    Value result;
    for (int32_t i = 0; i < count; ++i)
        result = in.evalBody(forms->cdr);
    return result;
}

Value foreachForm(Interpreter& in, const Value& forms)
{
    const Args args = formsOf(forms);
    expectCount(args, 2, SIZE_MAX);
    const QString name = symbolArg(args[0])->text;
    const Value list = listArg(in.eval(args[1]));
    // The variable's global value is saved here and put back by Restore's destructor, so it is
    // also restored when the body throws. name and saved are declared before restore, so they
    // outlive it.
    const Value saved = in.global(name);
    struct Restore {
        Interpreter& in;
        const QString& name;
        const Value& saved;
        ~Restore() { in.setGlobal(name, saved); }
    } restore{in, name, saved};
    Value result;
    for (Value cell = list; is(cell, Type::Cons); cell = cell->cdr) {
        in.setGlobal(name, cell->car);
        // expectCount guarantees at least two forms, so forms->cdr->cdr is the body, which may be
        // nil.
        result = in.evalBody(forms->cdr->cdr);
    }
    return result;
}

Value andForm(Interpreter& in, const Value& forms)
{
    // Stops at the first nil form. The result is always T or nil, never the last value, and (and)
    // with no forms gives T.
    for (Value cell = forms; is(cell, Type::Cons); cell = cell->cdr)
        if (!in.eval(cell->car))
            return nullptr;
    return T();
}

Value orForm(Interpreter& in, const Value& forms)
{
    // Stops at the first non-nil form and gives T. (or) with no forms gives nil.
    for (Value cell = forms; is(cell, Type::Cons); cell = cell->cdr)
        if (in.eval(cell->car))
            return T();
    return nullptr;
}

}  // namespace

void registerSpecialForms(Interpreter& in)
{
    in.defineSpecialForm(QStringLiteral("quote"), quoteForm);
    in.defineSpecialForm(QStringLiteral("setq"), setqForm);
    in.defineSpecialForm(QStringLiteral("defun"), defunForm);
    in.defineSpecialForm(QStringLiteral("lambda"), lambdaForm);
    in.defineSpecialForm(QStringLiteral("function"), functionForm);
    in.defineSpecialForm(QStringLiteral("if"), ifForm);
    in.defineSpecialForm(QStringLiteral("cond"), condForm);
    in.defineSpecialForm(QStringLiteral("progn"), prognForm);
    in.defineSpecialForm(QStringLiteral("while"), whileForm);
    in.defineSpecialForm(QStringLiteral("repeat"), repeatForm);
    in.defineSpecialForm(QStringLiteral("foreach"), foreachForm);
    in.defineSpecialForm(QStringLiteral("and"), andForm);
    in.defineSpecialForm(QStringLiteral("or"), orForm);
}

}  // namespace lisp
