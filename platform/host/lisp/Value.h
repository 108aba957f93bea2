#pragma once
// Values of the AutoLISP interpreter. nil is the null Value; everything else is
// a shared, immutable object (a list's cells are only linked while it is built).
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lisp {

class Interpreter;
struct Object;
using Value = std::shared_ptr<Object>;
using Args = std::vector<Value>;

// A built-in function gets its evaluated arguments; a special form gets the
// unevaluated rest of its call.
using Builtin = std::function<Value(Interpreter&, const Args&)>;
using SpecialForm = Value (*)(Interpreter&, const Value& forms);

enum class Type { Int, Real, Str, Sym, Cons, Subr, Usubr, ExSubr, Ename };

struct Object {
    explicit Object(Type t) : type(t) {}
    ~Object();  // releases long chains without deep recursion
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Type type;
    int32_t integer = 0;
    double real = 0;
    QString text;         // Str: contents; Sym: upper-case name; Subr/ExSubr/Usubr: name
    Value car, cdr;       // Cons; Usubr: car = parameters, cdr = body
    Value locals;         // Usubr: the names after "/"
    Builtin builtin;      // Subr, ExSubr
    SpecialForm special = nullptr;  // Subr of a special form
    int64_t ename[2] = {0, 0};
};

Value makeInt(int32_t value);
Value makeReal(double value);
Value makeStr(const QString& text);
Value makeEname(int64_t id, int64_t database);
Value cons(Value car, Value cdr);
// Interned: one object per name (names are upper-cased).
Value symbol(const QString& name);
Value T();

inline bool isNil(const Value& v) { return !v; }
inline bool is(const Value& v, Type type) { return v && v->type == type; }
inline bool isNumber(const Value& v) { return is(v, Type::Int) || is(v, Type::Real); }
inline bool isList(const Value& v) { return !v || v->type == Type::Cons; }
bool isSymbolNamed(const Value& v, const char* upperName);
bool isFunction(const Value& v);
double numberValue(const Value& v);

Value listFrom(const Args& items, Value tail = nullptr);
Args toVector(const Value& list);  // the proper elements; a dotted tail is dropped
// The deepest list the reader reads and the printer prints in full; keeps the stack bounded.
inline constexpr int kMaxNesting = 10000;

bool equalValues(const Value& a, const Value& b, double fuzz = 0.0);
bool eqValues(const Value& a, const Value& b);

// Builds a list from the front, appending at the tail.
class ListBuilder {
public:
    void add(Value item);
    void setTail(Value tail);
    Value take();

private:
    Value m_head;
    Object* m_tail = nullptr;
};

}  // namespace lisp
