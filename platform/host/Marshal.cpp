/*
 * Converts interpreter values to and from two outside forms: resbuf chains for module calls and
 * QVariants for the in-process API. appendValue and readItem recurse over nested lists, both
 * bounded by kMaxNesting. appendValue writes through a tail pointer that node advances, and
 * readItem consumes the chain through a cursor. Texts cross through hostTextOf and textOfHost,
 * which swap NUL for kNulStandIn and back.
 */
#include "platform/host/Marshal.h"

#include "platform/host/lisp/Arguments.h"

#include <QPointF>
#include <limits>

namespace host {
namespace {

using namespace lisp;

// Bounds the recursion depth in both directions, so a deeply nested list ends in an error rather
// than exhausting the stack.
constexpr int kMaxNesting = 10000;

// A NUL inside a text cannot cross as a null-terminated text: the callee would see
// the text cut short (a path "keep.txt\0.bak" naming keep.txt). It crosses as
// U+DC00 instead, a lone surrogate that no valid text holds, so a callee that checks
// its texts refuses it; texts coming back turn it into NUL again.
constexpr char16_t kNulStandIn = 0xDC00;

char16_t* hostTextOf(const QString& text)
{
    // Most texts hold no NUL and are copied once; only texts with a NUL are first copied into
    // crossing, so "a\0b" crosses as a, U+DC00, b.
    if (!text.contains(QChar(0)))
        return acutNewString(reinterpret_cast<const char16_t*>(text.utf16()));
    QString crossing = text;
    crossing.replace(QChar(0), QChar(kNulStandIn));
    return acutNewString(reinterpret_cast<const char16_t*>(crossing.utf16()));
}

QString textOfHost(const char16_t* text)
{
    QString result = text ? QString::fromUtf16(text) : QString();
    result.replace(QChar(kNulStandIn), QChar(0));
    return result;
}

// Links a new node at *tail and moves tail onto its next field, so consecutive calls build the
// chain in order.
resbuf* node(int16_t type, resbuf**& tail)
{
    resbuf* rb = acutNewRb(type);
    *tail = rb;
    tail = &rb->next;
    return rb;
}

void appendValue(const Value& v, resbuf**& tail, int depth)
{
    if (depth > kMaxNesting)
        fail(QStringLiteral("list too deeply nested to be passed"));
    if (!v) {
        node(RTNIL, tail);
        return;
    }
    switch (v->type) {
    case Type::Int:
        // Values within the int16 range go as RTSHORT and others as RTLONG: -5 becomes RTSHORT,
        // 40000 becomes RTLONG.
        if (v->integer >= std::numeric_limits<int16_t>::min() && v->integer <= std::numeric_limits<int16_t>::max())
            node(RTSHORT, tail)->resval.rint = static_cast<int16_t>(v->integer);
        else
            node(RTLONG, tail)->resval.rlong = v->integer;
        return;
    case Type::Real: node(RTREAL, tail)->resval.rreal = v->real; return;
    case Type::Str: node(RTSTR, tail)->resval.rstring = hostTextOf(v->text); return;
    case Type::Ename: {
        resbuf* rb = node(RTENAME, tail);
        rb->resval.rlname[0] = v->ename[0];
        rb->resval.rlname[1] = v->ename[1];
        return;
    }
    case Type::Sym:  // T, or any other symbol by its name
        // nil was already sent as RTNIL above. Any symbol other than T crosses as the text of its
        // name, so FOO reads back as the string "FOO".
        if (v == T())
            node(RTT, tail);
        else
            node(RTSTR, tail)->resval.rstring = hostTextOf(v->text);
        return;
    case Type::Cons: {
        // A list is framed by RTLB and RTLE, and a dotted tail adds RTDOTE and the tail: (1 . 2)
        // becomes RTLB, RTSHORT 1, RTDOTE, RTSHORT 2, RTLE.
        node(RTLB, tail);
        Value cell = v;
        for (; is(cell, Type::Cons); cell = cell->cdr)
            appendValue(cell->car, tail, depth + 1);
        if (cell) {
            node(RTDOTE, tail);
            appendValue(cell, tail, depth + 1);
        }
        node(RTLE, tail);
        return;
    }
    default: break;
    }
    badArgument("value that can be passed:", v);
}

// Reads one item starting at *at and moves *at past it.
Value readItem(const resbuf*& at, int depth)
{
    if (depth > kMaxNesting)
        fail(QStringLiteral("result list too deeply nested"));
    const resbuf* rb = at;
    // The cursor moves past the node before the switch, so a nested call starts at the node that
    // follows.
    at = at->next;
    switch (rb->restype) {
    case RTSHORT: return makeInt(rb->resval.rint);
    case RTLONG: return makeInt(rb->resval.rlong);
    case RTREAL: return makeReal(rb->resval.rreal);
    case RTSTR: return makeStr(textOfHost(rb->resval.rstring));
    case RTENAME: return makeEname(rb->resval.rlname[0], rb->resval.rlname[1]);
    case RTPOINT: return listFrom({makeReal(rb->resval.rpoint[0]), makeReal(rb->resval.rpoint[1])});
    case RT3DPOINT: return listFrom({makeReal(rb->resval.rpoint[0]), makeReal(rb->resval.rpoint[1]), makeReal(rb->resval.rpoint[2])});
    case RTT: return T();
    case RTNIL: case RTNONE: case RTVOID: return nullptr;
    case RTLB: {
        ListBuilder items;
        while (true) {
            if (!at)
                fail(QStringLiteral("malformed result list: RTLB without RTLE"));
            if (at->restype == RTLE) {
                at = at->next;
                return items.take();
            }
            // After RTDOTE exactly one item must follow and then RTLE; anything else is reported
            // as malformed.
            if (at->restype == RTDOTE) {
                at = at->next;
                if (!at)
                    fail(QStringLiteral("malformed result list: nothing after RTDOTE"));
                items.setTail(readItem(at, depth + 1));
                if (!at || at->restype != RTLE)
                    fail(QStringLiteral("malformed result list: RTDOTE not before the last item"));
                at = at->next;
                return items.take();
            }
            items.add(readItem(at, depth + 1));
        }
    }
    default:
        fail(QStringLiteral("malformed result list: unexpected type code %1").arg(rb->restype));
    }
}

}  // namespace

resbuf* chainFromValue(const Value& value)
{
    resbuf* head = nullptr;
    resbuf** tail = &head;
    try {
        appendValue(value, tail, 0);
    } catch (...) {
        acutRelRb(head);
        throw;
    }
    return head;
}

// Items are appended side by side with no enclosing RTLB, as an argument chain holds them.
resbuf* chainFromItems(const Args& items)
{
    resbuf* head = nullptr;
    resbuf** tail = &head;
    try {
        for (const Value& item : items)
            appendValue(item, tail, 0);
    } catch (...) {
        acutRelRb(head);
        throw;
    }
    return head;
}

Args itemsFromChain(const resbuf* chain)
{
    Args items;
    while (chain)
        items.push_back(readItem(chain, 0));
    return items;
}

Value valueFromChain(const resbuf* chain)
{
    Args items = itemsFromChain(chain);
    // A chain of exactly one item gives that item, and a chain of several gives one list: RTSHORT
    // 1, RTSHORT 2 becomes (1 2).
    if (items.size() == 1)
        return items.front();
    return listFrom(items);
}

QVariant variantFromValue(const Value& v)
{
    // nil becomes false and T becomes true, matching how valueFromVariant reads a bool.
    if (!v)
        return QVariant(false);
    switch (v->type) {
    case Type::Int: return QVariant(v->integer);
    case Type::Real: return QVariant(v->real);
    case Type::Str: return QVariant(v->text);
    case Type::Sym: return v == T() ? QVariant(true) : QVariant(v->text);
    case Type::Cons: {
        QVariantList list;
        for (const Value& item : toVector(v))
            list.append(variantFromValue(item));
        return list;
    }
    // Values with no QVariant counterpart, such as entity names, become their prin1 text.
    default: return QVariant(prin1Text(v));
    }
}

Value valueFromVariant(const QVariant& value)
{
    switch (static_cast<QMetaType::Type>(value.userType())) {
    case QMetaType::UnknownType: return nullptr;
    case QMetaType::Bool: return value.toBool() ? T() : nullptr;
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
    case QMetaType::Long: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULong: case QMetaType::ULongLong:
        // Every integer type is narrowed to 32 bits, so a larger value wraps: 4294967301 becomes
        // 5.
        return makeInt(static_cast<int32_t>(value.toLongLong()));
    case QMetaType::Double: case QMetaType::Float: return makeReal(value.toDouble());
    case QMetaType::QVariantList: {
        ListBuilder items;
        for (const QVariant& item : value.toList())
            items.add(valueFromVariant(item));
        return items.take();
    }
    case QMetaType::QPointF: return listFrom({makeReal(value.toPointF().x()), makeReal(value.toPointF().y())});
    // Any other type, such as a QByteArray, becomes a string through QVariant::toString.
    default: return makeStr(value.toString());
    }
}

}  // namespace host
