/*
 * Strips formatting codes out of a text. PlainMultiLineText splits the text at paragraph breaks
 * and drops braces and backslash switches. It then passes each line through PlainSingleLineText,
 * which turns percent codes into characters, so a multi-line text has both kinds of code read.
 */
#include "platform/render/PlainText.h"

namespace render {

QString PlainSingleLineText(const QString& text)
{
    // A search for one character is the quick one.
    const qsizetype percent = text.indexOf(QLatin1Char('%'));
    // Without a "%%" at or after the first percent sign, the text has no codes and is returned as
    // it is.
    if (percent < 0 || !text.mid(percent).contains(QLatin1String("%%")))
        return text;
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A percent sign not followed by another one, or with fewer than two characters after it,
        // is kept; so a "%%" at the very end stays literal.
        if (text.at(i) != u'%' || i + 2 >= text.size() || text.at(i + 1) != u'%') {
            plain += text.at(i);
            continue;
        }
        const QChar code = text.at(i + 2).toLower();
        // i now points at the code letter, and the loop's ++i steps past it; an unknown code such
        // as %%u is dropped along with both percent signs.
        i += 2;
        if (code == u'c')
            plain += QChar(0x2300);
        else if (code == u'd')
            plain += QChar(0x00B0);
        else if (code == u'p')
            plain += QChar(0x00B1);
        else if (code == u'%')
            plain += u'%';
        else if (code.isDigit()) {
            // i points at the first digit; at most three digits are read, so "%%1234" gives the
            // character numbered 123 followed by "4".
            qsizetype end = i;
            while (end < text.size() && end < i + 3 && text.at(end).isDigit())
                ++end;
            plain += QChar(text.mid(i, end - i).toUShort());
            // Leaves i on the last digit read, so the loop's ++i lands just after it.
            i = end - 1;
        }
        // %%u, %%o, %%k switch lines on and off: nothing to show.
    }
    return plain;
}

QStringList PlainMultiLineText(const QString& text)
{
    // Starts with one empty line, so an empty text still gives one entry.
    QStringList lines{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // Unescaped braces only group formatting and show nothing; escaped ones are kept by the
        // backslash case.
        if (ch == u'{' || ch == u'}')
            continue;
        // A backslash that ends the text has no code after it and is kept as a character.
        if (ch != u'\\' || i + 1 >= text.size()) {
            lines.last() += ch;
            continue;
        }
        const QChar code = text.at(++i);
        switch (code.unicode()) {
        case u'P': lines.append(QString()); break;
        case u'~': lines.last() += u' '; break;
        case u'\\': case u'{': case u'}': lines.last() += code; break;
        case u'L': case u'l': case u'O': case u'o': case u'K': case u'k': break;
        case u'U':
            // \U+XXXX: a character by its code
            if (i + 5 < text.size() && text.at(i + 1) == u'+') {
                lines.last() += QChar(text.mid(i + 2, 4).toUShort(nullptr, 16));
                i += 5;
            }
            break;
        case u'S': {
            // \Sa^b; \Sa/b; \Sa#b; stacked: shown side by side
            const qsizetype end = text.indexOf(u';', i + 1);
            // The stacked part runs to the ';', or to the end of the text when there is none:
            // "\S1^2;" reads "1/2".
            QString stacked = text.mid(i + 1, end < 0 ? -1 : end - i - 1);
            stacked.replace(u'^', u'/').replace(u'#', u'/');
            lines.last() += stacked;
            // Leaves i on the ';' so the loop steps past it.
            i = end < 0 ? text.size() : end;
            break;
        }
        default: {
            // \f...; \H...; \C...; \A...; \T...; \Q...; \W...; and the like take a value up to ";"
            const qsizetype end = text.indexOf(u';', i + 1);
            // Skips the switch's value and its ';'; with no ';' the rest of the text is dropped.
            i = end < 0 ? text.size() : end;
        }
        }
    }
    for (QString& line : lines)
        line = PlainSingleLineText(line);
    return lines;
}

}  // namespace render
