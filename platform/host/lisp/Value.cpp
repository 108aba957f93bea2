/*
 * Builds and compares the interpreter's values, which are Objects reached through shared pointers.
 * Each constructor allocates one Object of its Type. symbol() interns names in a static table that
 * keeps every symbol alive. ListBuilder links cons cells front to back while a list is built.
 * Destruction is made iterative so that dropping a long or deeply nested list cannot exhaust the
 * stack.
 */
#include "platform/host/lisp/Value.h"

#include <QHash>
#include <cmath>

namespace lisp {

Object::~Object()
{
    // Children held only here are unlinked into a work list first, so a long
    // list or a deep nesting is freed in a loop rather than by recursion.
    std::vector<Value> pending;
    auto take = [&pending](Value& child) {
        // A child that only this object holds would be destroyed here, so it is moved onto the
        // work list instead. A shared child just loses one reference.
        if (child && child.use_count() == 1)
            pending.push_back(std::move(child));
        child.reset();
    };
    take(car);
    take(cdr);
    take(locals);
    while (!pending.empty()) {
        // The node's children are taken before it goes out of scope, so its own destructor finds
        // nothing left to free.
        Value node = std::move(pending.back());
        pending.pop_back();
        take(node->car);
        take(node->cdr);
        take(node->locals);
    }
}

Value makeInt(int32_t value)
{
    auto v = std::make_shared<Object>(Type::Int);
    v->integer = value;
    return v;
}

Value makeReal(double value)
{
    auto v = std::make_shared<Object>(Type::Real);
    v->real = value;
    return v;
}

Value makeStr(const QString& text)
{
    auto v = std::make_shared<Object>(Type::Str);
    v->text = text;
    return v;
}

Value makeEname(int64_t id, int64_t database)
{
    auto v = std::make_shared<Object>(Type::Ename);
    v->ename[0] = id;
    v->ename[1] = database;
    return v;
}

Value cons(Value car, Value cdr)
{
    auto v = std::make_shared<Object>(Type::Cons);
    v->car = std::move(car);
    v->cdr = std::move(cdr);
    return v;
}

Value symbol(const QString& name)
{
    // Names are upper-cased before lookup, so "setq" and "SETQ" give one object, and entries are
    // never removed.
    static QHash<QString, Value> interned;
    const QString key = name.toUpper();
    Value& slot = interned[key];
    if (!slot) {
        slot = std::make_shared<Object>(Type::Sym);
        slot->text = key;
    }
    return slot;
}

Value T()
{
    static const Value t = symbol(QStringLiteral("T"));
    return t;
}

bool isSymbolNamed(const Value& v, const char* upperName)
{
    // The name is compared exactly, so upperName must already be upper case.
    return is(v, Type::Sym) && v->text == QLatin1String(upperName);
}

bool isFunction(const Value& v)
{
    return is(v, Type::Subr) || is(v, Type::Usubr) || is(v, Type::ExSubr);
}

double numberValue(const Value& v)
{
    // Expects a non-null Int or Real. Any other type yields whatever is in its real field.
    return v->type == Type::Int ? static_cast<double>(v->integer) : v->real;
}

Value listFrom(const Args& items, Value tail)
{
    Value list = std::move(tail);
    // Consing from the last item backwards puts the items in order in front of tail, so {1, 2}
    // with tail 3 gives (1 2 . 3).
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        list = cons(*it, std::move(list));
    return list;
}

Args toVector(const Value& list)
{
    Args items;
    for (Value cell = list; is(cell, Type::Cons); cell = cell->cdr)
        items.push_back(cell->car);
    return items;
}

bool eqValues(const Value& a, const Value& b)
{
    if (a == b)
        return true;
    if (!a || !b || a->type != b->type)
        return false;
    // Small atoms compare by value, as the same number or name is one object.
    switch (a->type) {
    case Type::Int: return a->integer == b->integer;
    case Type::Real: return a->real == b->real;
    case Type::Ename: return a->ename[0] == b->ename[0] && a->ename[1] == b->ename[1];
    // Strings and lists are eq only when they are the same object.
    default: return false;
    }
}

bool equalValues(const Value& a, const Value& b, double fuzz)
{
    Value x = a, y = b;
    while (true) {
        if (eqValues(x, y))
            return true;
        if (!x || !y)
            return false;
        // Numbers compare across Int and Real within fuzz. 1 and 1.0 are equal at fuzz 0, and 1
        // and 1.05 are equal at fuzz 0.1.
        if (isNumber(x) && isNumber(y))
            return std::fabs(numberValue(x) - numberValue(y)) <= fuzz;
        if (x->type != y->type)
            return false;
        if (x->type == Type::Str)
            return x->text == y->text;
        if (x->type != Type::Cons)
            return false;
        // Cars are compared by recursion and cdrs by the loop, so a long list's spine costs no
        // stack depth.
        if (!equalValues(x->car, y->car, fuzz))
            return false;
        x = x->cdr;
        y = y->cdr;
    }
}

void ListBuilder::add(Value item)
{
    Value cell = cons(std::move(item), nullptr);
    // The raw tail pointer stays valid because the chain from m_head owns the cell.
    Object* raw = cell.get();
    if (m_tail)
        m_tail->cdr = std::move(cell);
    else
        m_head = std::move(cell);
    m_tail = raw;
}

void ListBuilder::setTail(Value tail)
{
    // With no items yet, the tail becomes the whole value, so an empty builder given x yields x.
    if (m_tail)
        m_tail->cdr = std::move(tail);
    else
        m_head = std::move(tail);
}

Value ListBuilder::take()
{
    // Clearing the tail lets the builder start a new list, and moving out m_head leaves it null.
    m_tail = nullptr;
    return std::move(m_head);
}

}  // namespace lisp
