/*
 * Evaluates AutoLISP forms against a single global table that holds built-ins, user functions and
 * variables alike, keyed by upper-case name. eval turns a list's head into a function object;
 * special forms get their unevaluated tail, and other calls evaluate their arguments left to right
 * and pass them to apply, which runs either a user function or a C++ builtin. User functions bind
 * parameters and locals dynamically by overwriting globals and restoring them afterwards. A
 * DepthGuard on each list evaluation and each apply bounds recursion, and evaluateText runs the
 * top level, catching LispError one expression at a time.
 */
#include "platform/host/lisp/Interpreter.h"

#include "platform/host/lisp/LispError.h"
#include "platform/host/lisp/Reader.h"

#include <algorithm>

namespace lisp {

// Bounds recursion by depth and by the stack actually used, so a runaway
// script ends in an error instead of overflowing the stack.
class Interpreter::DepthGuard {
public:
    explicit DepthGuard(Interpreter& in) : m_in(in)
    {
        // The outermost guarded frame records the stack base; later frames measure base minus
        // their own address, which assumes a downward-growing stack.
        const char* here = static_cast<const char*>(__builtin_frame_address(0));
        if (m_in.m_depth == 0)
            m_in.m_stackBase = here;
        ++m_in.m_depth;
        if (m_in.m_depth > kMaxDepth || m_in.m_stackBase - here > kMaxStackBytes) {
            // The increment is undone by hand because a destructor does not run for a constructor
            // that throws.
            --m_in.m_depth;
            fail(QStringLiteral("stack overflow: too deep recursion"));
        }
    }
    ~DepthGuard() { --m_in.m_depth; }

private:
    Interpreter& m_in;
};

Interpreter::Interpreter(Output output, Output errorOutput)
    : m_output(std::move(output)), m_errorOutput(std::move(errorOutput))
{
    // setGlobal overwrites, so a later family wins over an earlier one for the same name.
    registerSpecialForms(*this);
    registerMathBuiltins(*this);
    registerListBuiltins(*this);
    registerStringBuiltins(*this);
    registerOutputBuiltins(*this);
    registerEvalBuiltins(*this);
}

Value Interpreter::global(const QString& name) const
{
    // Upper-casing makes lookups case-insensitive; a missing key gives a default Value, that is
    // nil.
    return m_globals.value(name.toUpper());
}

void Interpreter::setGlobal(const QString& name, Value value)
{
    const QString key = name.toUpper();
    // Storing nil removes the entry, so boundNames lists only non-nil globals and unbinding never
    // leaves dead keys behind.
    if (value)
        m_globals.insert(key, std::move(value));
    else
        m_globals.remove(key);
}

QStringList Interpreter::boundNames() const
{
    QStringList names = m_globals.keys();
    names.sort();
    return names;
}

void Interpreter::defineBuiltin(const QString& name, Builtin function, Type type)
{
    // Builtins and special forms both use Subr objects; they are told apart by whether special or
    // builtin is set.
    auto subr = std::make_shared<Object>(type);
    subr->text = name.toUpper();
    subr->builtin = std::move(function);
    setGlobal(name, subr);
}

void Interpreter::defineSpecialForm(const QString& name, SpecialForm form)
{
    auto subr = std::make_shared<Object>(Type::Subr);
    subr->text = name.toUpper();
    subr->special = form;
    setGlobal(name, subr);
}

Value Interpreter::eval(const Value& form)
{
    if (!form)
        return nullptr;
    switch (form->type) {
    case Type::Sym:
        // T evaluates to itself and any other symbol to its global, nil when unbound; non-list
        // atoms fall through and evaluate to themselves.
        return form == T() ? form : global(form->text);
    case Type::Cons: break;
    default:
        return form;
    }
    // Placed after the atom cases, so only list evaluation counts toward the depth limits.
    DepthGuard guard(*this);
    const Value& head = form->car;
    Value fn;
    if (is(head, Type::Sym))
        fn = global(head->text);
    else if (is(head, Type::Cons))
        fn = isSymbolNamed(head->car, "LAMBDA") ? resolveFunction(head) : eval(head);
    else
        fn = head;
    if (!isFunction(fn))
        fail(QStringLiteral("no function definition: %1").arg(is(head, Type::Sym) ? head->text : QStringLiteral("nil")));
    if (fn->special)
        return fn->special(*this, form->cdr);
    Args args;
    for (Value cell = form->cdr; is(cell, Type::Cons); cell = cell->cdr)
        args.push_back(eval(cell->car));
    return apply(fn, args);
}

Value Interpreter::resolveFunction(const Value& fn)
{
    if (is(fn, Type::Sym)) {
        Value bound = global(fn->text);
        if (!isFunction(bound))
            fail(QStringLiteral("no function definition: %1").arg(fn->text));
        return bound;
    }
    if (is(fn, Type::Cons) && isSymbolNamed(fn->car, "LAMBDA"))
        return eval(fn);  // (lambda ...) evaluates to a function
    if (isFunction(fn))
        return fn;
    fail(QStringLiteral("bad function: %1").arg(fn ? QStringLiteral("value") : QStringLiteral("nil")));
}

Value Interpreter::apply(const Value& fnValue, const Args& args)
{
    DepthGuard guard(*this);
    const Value fn = resolveFunction(fnValue);
    // fn is already resolved, so symbols and lambda lists passed by callers such as mapcar and
    // apply work here too.
    if (fn->type == Type::Usubr)
        return applyUserFunction(fn, args);
    // Special forms need unevaluated arguments, so they cannot be called through apply with
    // evaluated values.
    if (fn->special)
        fail(QStringLiteral("bad function: %1").arg(fn->text));
    Value result = fn->builtin(*this, args);
    // Each builtin call overwrites the flag, so after a top-level call it reflects the last
    // builtin to return, usually the outermost one.
    m_noValue = result == noValue();
    return m_noValue ? nullptr : result;
}

Value Interpreter::noValue()
{
    // A unique object that only matters by pointer identity; its type is never inspected.
    static const Value marker = std::make_shared<Object>(Type::Sym);
    return marker;
}

Value Interpreter::applyUserFunction(const Value& fn, const Args& args)
{
    // A user function keeps its parameter list in car, its locals in locals and its body in cdr.
    const Args parameters = toVector(fn->car);
    const Args locals = toVector(fn->locals);
    if (args.size() < parameters.size())
        fail(QStringLiteral("too few arguments"));
    if (args.size() > parameters.size())
        fail(QStringLiteral("too many arguments"));

    // Dynamic binding: parameters and locals shadow the globals of the same
    // name for the time of the call and are restored on every way out.
    struct Saved { QString name; Value value; };
    std::vector<Saved> saved;
    // Old values are saved before any binding, so each entry holds the value from outside the
    // call.
    for (const Value& name : parameters)
        saved.push_back({name->text, global(name->text)});
    for (const Value& name : locals)
        saved.push_back({name->text, global(name->text)});
    struct Restore {
        Interpreter& in;
        std::vector<Saved>& saved;
        ~Restore()
        {
            // The destructor restores in reverse order of saving and runs both on normal return
            // and when a LispError unwinds the call.
            for (auto it = saved.rbegin(); it != saved.rend(); ++it)
                in.setGlobal(it->name, it->value);
        }
    } restore{*this, saved};
    // Locals start unbound; parameters are bound afterwards, so a name in both lists takes the
    // argument value.
    for (const Value& name : locals)
        setGlobal(name->text, nullptr);
    for (size_t i = 0; i < parameters.size(); ++i)
        setGlobal(parameters[i]->text, args[i]);
    return evalBody(fn->cdr);
}

Value Interpreter::evalBody(const Value& forms)
{
    // An empty body gives nil.
    Value result;
    for (Value cell = forms; is(cell, Type::Cons); cell = cell->cdr)
        result = eval(cell->car);
    return result;
}

Interpreter::Outcome Interpreter::evaluateText(const QString& text)
{
    Outcome outcome;
    Reader reader(text);
    while (true) {
        try {
            if (reader.atEnd())
                break;
            const Value form = reader.read();
            // Reset for each expression so a noValue from an earlier one cannot hide this one's
            // echo.
            m_noValue = false;
            outcome.value = eval(form);
            // The echo is suppressed only when the last builtin returned noValue and the overall
            // result is nil.
            outcome.hasValue = !(m_noValue && !outcome.value);
        } catch (const LispError& error) {
            ++outcome.errors;
            outcome.value = nullptr;
            outcome.hasValue = false;
            m_errorOutput(QStringLiteral("; error: %1\n").arg(error.reason));
            if (error.reason.startsWith(QLatin1String("malformed")))
                break;  // the rest of the text cannot be read
        }
    }
    return outcome;
}

}  // namespace lisp
