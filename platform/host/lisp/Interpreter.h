#pragma once
// The AutoLISP interpreter of one document: global symbols (built-ins, the
// functions a module defines, the user's variables and defuns), evaluation with
// dynamic binding of parameters and locals, and top-level evaluation of text.
// Host functions are added with defineBuiltin; the core never changes for them.
#include "platform/host/lisp/Value.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace lisp {

class Interpreter {
public:
    using Output = std::function<void(const QString&)>;

    // Errors go to errorOutput, everything else to output.
    Interpreter(Output output, Output errorOutput);

    // Global symbols, by name in any case. An unbound symbol reads as nil.
    Value global(const QString& name) const;
    void setGlobal(const QString& name, Value value);
    QStringList boundNames() const;  // upper-case names with a non-nil value

    void defineBuiltin(const QString& name, Builtin function, Type type = Type::Subr);
    void defineSpecialForm(const QString& name, SpecialForm form);

    Value eval(const Value& form);
    // fn: a function object, a symbol naming one, or a (lambda ...) list.
    Value apply(const Value& fn, const Args& args);
    Value evalBody(const Value& forms);  // progn: the last value

    // Result of evaluating a text: every top-level expression in turn; an error
    // prints "; error: <reason>" on the error output and evaluation goes on with
    // the next one.
    struct Outcome {
        Value value;            // of the last expression
        bool hasValue = false;  // false when the last call produced no value
        int errors = 0;
    };
    Outcome evaluateText(const QString& text);

    void write(const QString& text) const { m_output(text); }
    // What a built-in returns when it produces no value (princ without
    // arguments, a module handler that sets no result): nil to the caller, but
    // the command line echoes nothing for it.
    static Value noValue();

    static constexpr int kMaxDepth = 20000;
    static constexpr std::ptrdiff_t kMaxStackBytes = 2 * 1024 * 1024;

private:
    class DepthGuard;
    Value applyUserFunction(const Value& fn, const Args& args);
    Value resolveFunction(const Value& fn);

    Output m_output;
    Output m_errorOutput;
    QHash<QString, Value> m_globals;
    int m_depth = 0;
    const char* m_stackBase = nullptr;
    bool m_noValue = false;
};

// Registration of the built-in families (one file each).
void registerSpecialForms(Interpreter& interpreter);
void registerMathBuiltins(Interpreter& interpreter);
void registerListBuiltins(Interpreter& interpreter);
void registerStringBuiltins(Interpreter& interpreter);
void registerOutputBuiltins(Interpreter& interpreter);
void registerEvalBuiltins(Interpreter& interpreter);

}  // namespace lisp
