/*
 * Renders values as text in two styles: princ prints strings raw, while prin1 wraps them in double
 * quotes and escapes special characters. One recursive print does the work for both, with a flag
 * picking the string style. Lists are printed with spaces between elements and " . " before a
 * non-nil final cdr. Nesting deeper than kMaxNesting prints as (...). realText gives reals six
 * significant digits and always shows a decimal point.
 */
#include "platform/host/lisp/Printer.h"

namespace lisp {
namespace {

QString escaped(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        // Character 27 (escape) prints as \e.
        case 27: out += QLatin1String("\\e"); break;
        default: out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

void print(QString& out, const Value& v, bool quoted, int depth)
{
    if (!v) {
        out += QLatin1String("nil");
        return;
    }
    switch (v->type) {
    case Type::Int: out += QString::number(v->integer); break;
    case Type::Real: out += realText(v->real); break;
    case Type::Str: out += quoted ? escaped(v->text) : v->text; break;
    case Type::Sym: out += v->text; break;
    case Type::Subr: out += QStringLiteral("<Subr: #%1>").arg(v->text); break;
    case Type::Usubr: out += QStringLiteral("<Subr: @%1>").arg(v->text); break;
    case Type::ExSubr: out += QStringLiteral("<Exsubr: %1>").arg(v->text); break;
    // An entity name prints as the hexadecimal value of its first ename word.
    case Type::Ename: out += QStringLiteral("<Entity name: %1>").arg(static_cast<quint64>(v->ename[0]), 0, 16); break;
    case Type::Cons: {
        // The depth limit bounds recursion on deeply nested cars; long cdr chains stay in the loop
        // and never deepen.
        if (depth > kMaxNesting) {
            out += QLatin1String("(...)");
            return;
        }
        out += QLatin1Char('(');
        Value cell = v;
        bool first = true;
        while (is(cell, Type::Cons)) {
            if (!first)
                out += QLatin1Char(' ');
            print(out, cell->car, quoted, depth + 1);
            first = false;
            cell = cell->cdr;
        }
        // A non-nil tail after the last cons prints in dotted form, as in (1 . 2).
        if (cell) {
            out += QLatin1String(" . ");
            print(out, cell, quoted, depth + 1);
        }
        out += QLatin1Char(')');
        break;
    }
    }
}

}  // namespace

QString realText(double value)
{
    // Six significant digits: 3.14159265 gives "3.14159" and 1e20 gives "1e+20".
    QString text = QString::number(value, 'g', 6);
    if (text.contains(QLatin1String("inf")) || text.contains(QLatin1String("nan")))
        return text;
    // When no point appears it is inserted before any exponent, so 2.0 shows as "2.0" and 1e20 as
    // "1.0e+20".
    if (!text.contains(QLatin1Char('.'))) {
        const int exponent = text.indexOf(QLatin1Char('e'));
        text.insert(exponent < 0 ? text.size() : exponent, QLatin1String(".0"));
    }
    return text;
}

QString princText(const Value& value)
{
    QString out;
    print(out, value, false, 0);
    return out;
}

QString prin1Text(const Value& value)
{
    QString out;
    print(out, value, true, 0);
    return out;
}

}  // namespace lisp
