/*
 * Turns AutoLISP source text into values one expression at a time, with m_pos as the one cursor
 * that every method advances. read() skips blanks and comments through atEnd(), rejects a stray
 * ')', and hands off to readExpression(). That method dispatches on the first character to
 * readList(), readString(), readAtom() or a quote wrapper. Lists and quotes carry a depth, so
 * nesting past kMaxNesting fails instead of exhausting the stack. Any malformed input ends in
 * fail().
 */
#include "platform/host/lisp/Reader.h"

#include "platform/host/lisp/LispError.h"

#include <QRegularExpression>

namespace lisp {
namespace {

bool isDelimiter(QChar c)
{
    // These characters end an atom. They also decide when a lone '.' inside a list counts as the
    // dotted-pair marker.
    return c.isSpace() || c == u'(' || c == u')' || c == u'\'' || c == u'"' || c == u';';
}

[[noreturn]] void malformedList() { fail(QStringLiteral("malformed list on input")); }

}  // namespace

Reader::Reader(const QString& text) : m_text(text) {}

bool Reader::atEnd()
{
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos);
        if (c.isSpace()) {
            ++m_pos;
        } else if (c == u';') {
            // ";|" opens a block comment that runs up to the next "|;". An unclosed one swallows
            // the rest of the text.
            if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == u'|') {
                const int close = m_text.indexOf(QLatin1String("|;"), m_pos + 2);
                m_pos = close < 0 ? m_text.size() : close + 2;
            } else {
                // A plain ";" comment runs to the newline, and the newline is consumed with it.
                // Without a newline it runs to the end of the text.
                const int newline = m_text.indexOf(QLatin1Char('\n'), m_pos);
                m_pos = newline < 0 ? m_text.size() : newline + 1;
            }
        } else {
            return false;
        }
    }
    return true;
}

Value Reader::read()
{
    if (atEnd())
        malformedList();
    // The ')' is stepped over before failing, so a caller that catches the error can go on reading
    // after it.
    if (m_text.at(m_pos) == u')') {
        ++m_pos;
        fail(QStringLiteral("extra right paren on input"));
    }
    return readExpression(0);
}

Value Reader::readExpression(int depth)
{
    // Depth rises by one per list or quote, so in "((a))" the atom a is read at depth 2. This
    // bounds the recursion.
    if (depth > kMaxNesting)
        fail(QStringLiteral("malformed list on input: nesting too deep"));
    if (atEnd())
        malformedList();
    const QChar c = m_text.at(m_pos);
    if (c == u'(') {
        ++m_pos;
        return readList(depth + 1);
    }
    // A ')' where an expression is required ends here, as after the quote in "(')".
    if (c == u')')
        malformedList();
    if (c == u'\'') {
        ++m_pos;
        // 'x becomes the two-element list (QUOTE x).
        return cons(symbol(QStringLiteral("QUOTE")), cons(readExpression(depth + 1), nullptr));
    }
    if (c == u'"')
        return readString();
    return readAtom();
}

Value Reader::readList(int depth)
{
    ListBuilder items;
    bool any = false;
    while (true) {
        if (atEnd())
            malformedList();
        const QChar c = m_text.at(m_pos);
        if (c == u')') {
            ++m_pos;
            return items.take();
        }
        // " . " between items makes a dotted pair
        if (any && c == u'.' && (m_pos + 1 >= m_text.size() || isDelimiter(m_text.at(m_pos + 1)))) {
            ++m_pos;
            // The tail is read at the list's own depth, and only one expression may follow the
            // dot, so "(a . b c)" fails at the check below. Because any must be true, a leading
            // dot as in "(. a)" is read as an atom instead.
            items.setTail(readExpression(depth));
            if (atEnd() || m_text.at(m_pos) != u')')
                malformedList();
            ++m_pos;
            return items.take();
        }
        items.add(readExpression(depth));
        any = true;
    }
}

Value Reader::readString()
{
    ++m_pos;  // opening quote
    QString text;
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos++);
        if (c == u'"')
            return makeStr(text);
        if (c != u'\\') {
            text.append(c);
            continue;
        }
        // A backslash as the last character leaves the string unclosed.
        if (m_pos >= m_text.size())
            break;
        const QChar e = m_text.at(m_pos++);
        switch (e.unicode()) {
        case u'n': text.append(QLatin1Char('\n')); break;
        case u't': text.append(QLatin1Char('\t')); break;
        case u'r': text.append(QLatin1Char('\r')); break;
        case u'e': text.append(QChar(27)); break;
        default:
            // Up to three octal digits are taken. "\101" gives code 65, and "\7x" stops after one
            // digit, giving 7.
            if (e >= u'0' && e <= u'7') {
                int code = e.unicode() - u'0';
                for (int digits = 1; digits < 3 && m_pos < m_text.size(); ++digits) {
                    const QChar d = m_text.at(m_pos);
                    if (d < u'0' || d > u'7')
                        break;
                    code = code * 8 + (d.unicode() - u'0');
                    ++m_pos;
                }
                text.append(QChar(code));
            } else {
                text.append(e);  // \\ \" and any other character stand for themselves
            }
        }
    }
    // Reached when the text ends before a closing quote.
    fail(QStringLiteral("malformed string on input"));
}

Value Reader::readAtom()
{
    // readExpression only calls this on a non-delimiter, so the token is never empty.
    const int start = m_pos;
    while (m_pos < m_text.size() && !isDelimiter(m_text.at(m_pos)))
        ++m_pos;
    const QString token = m_text.mid(start, m_pos - start);

    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
    // Accepts forms such as "1.", ".5", "2e3" and "-1.5E-2". A bare "." or "e5" matches neither
    // pattern and becomes a symbol.
    static const QRegularExpression real(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (integer.match(token).hasMatch()) {
        bool fits = false;
        const int value = token.toInt(&fits);
        if (fits)
            return makeInt(value);
        return makeReal(token.toDouble());  // beyond 32 bits an integer reads as a real
    }
    if (real.match(token).hasMatch())
        return makeReal(token.toDouble());
    // nil in any case reads as the null Value, not as a symbol.
    if (token.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
        return nullptr;
    // symbol() upper-cases the token, so "foo" and "FOO" are the same symbol.
    return symbol(token);
}

}  // namespace lisp
