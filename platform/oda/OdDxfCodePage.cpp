/*
 * Turns a Windows code page number into a QTextCodec and uses it to decode DXF bytes and to encode
 * text back. Any number that is not listed, or that Qt cannot supply, falls back to 1252. The
 * factory named parses "ANSI_<n>", and of takes that name from group code 3 of $DWGCODEPAGE. For
 * single-byte pages the constructor decodes each byte from 0x80 to 0xFF once into a sorted table,
 * so encoding is a binary search. Multi-byte pages are encoded through the codec with a round-trip
 * check. ASCII is copied byte for byte, and anything the page cannot hold becomes \U+XXXX per
 * UTF-16 unit.
 */
#include "platform/oda/OdDxfCodePage.h"
#include "platform/oda/OdDbDatabase.h"
#include <QTextCodec>
#include <algorithm>

namespace {

// The Windows code pages a drawing may name, with the codec that reads each.
struct KnownCodePage {
    int number;
    const char* codec;
};
constexpr KnownCodePage kKnown[] = {
    {874, "windows-874"}, {932, "Shift_JIS"}, {936, "GBK"}, {949, "windows-949"}, {950, "Big5"},
    {1250, "windows-1250"}, {1251, "windows-1251"}, {1252, "windows-1252"}, {1253, "windows-1253"},
    {1254, "windows-1254"}, {1255, "windows-1255"}, {1256, "windows-1256"}, {1257, "windows-1257"},
    {1258, "windows-1258"}};

// These four pages get no high-byte table and are always encoded through the codec.
bool isMultiByte(int number) { return number == 932 || number == 936 || number == 949 || number == 950; }

// Null both for a number not in kKnown and when codecForName finds no such codec in this Qt.
QTextCodec* codecOf(int number)
{
    for (const KnownCodePage& known : kKnown)
        if (known.number == number)
            return QTextCodec::codecForName(known.codec);
    return nullptr;
}

void appendEscape(QByteArray& out, char16_t unit)
{
    static const char kDigits[] = "0123456789ABCDEF";
    // Four upper-case hex digits of one UTF-16 unit. For example, U+20AC becomes the seven bytes
    // "\U+20AC". A surrogate pair is written as two escapes.
    const char escape[] = {'\\', 'U', '+', kDigits[unit >> 12], kDigits[(unit >> 8) & 15], kDigits[(unit >> 4) & 15],
                           kDigits[unit & 15]};
    out.append(escape, sizeof escape);
}

} // namespace

OdDxfCodePage::OdDxfCodePage() : OdDxfCodePage(1252) {}

OdDxfCodePage::OdDxfCodePage(int number) : m_number(number), m_codec(codecOf(number))
{
    if (!m_codec) {   // a Qt built without this codec: as a file naming none
        m_number = 1252;
        m_codec = codecOf(1252);
    }
    if (isMultiByte(m_number))
        return;
    // Bytes below 0x80 are never looked up, because append copies ASCII straight through.
    for (int byte = 0x80; byte <= 0xff; ++byte) {
        const char c = char(byte);
        const QString decoded = m_codec->toUnicode(&c, 1);
        // Bytes the page leaves undefined decode to the replacement character and are left out, so
        // characters that would map there fall through to an escape.
        if (decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter)
            m_highBytes.emplace_back(decoded[0].unicode(), c);
    }
    // Pairs sort by character first, which is the order lower_bound in appendEncoded relies on.
    std::sort(m_highBytes.begin(), m_highBytes.end());
}

OdDxfCodePage OdDxfCodePage::named(QStringView name)
{
    const QStringView trimmed = name.trimmed();
    if (!trimmed.startsWith(QLatin1String("ANSI_"), Qt::CaseInsensitive))
        return {};
    bool ok = false;
    // mid(5) skips "ANSI_". For example, " ansi_1251 " gives 1251. "ANSI_437" parses, but codecOf
    // finds nothing for it, so the result is 1252.
    const int number = trimmed.mid(5).toInt(&ok);
    return ok && codecOf(number) ? OdDxfCodePage(number) : OdDxfCodePage();
}

OdDxfCodePage OdDxfCodePage::of(const OdDbDatabase& database)
{
    // The first $DWGCODEPAGE variable decides. If it has no code-3 value the name stays empty and
    // named returns 1252. If it has several, the last one wins.
    for (const auto& variable : database.header()) {
        if (variable.name != QLatin1String("$DWGCODEPAGE"))
            continue;
        QString name;
        variable.values.forEach([&](int code, std::string_view value) {
            if (code == 3)
                name = QString::fromUtf8(value.data(), qsizetype(value.size()));
        });
        return named(name);
    }
    return {};
}

QString OdDxfCodePage::decode(const QByteArray& bytes) const
{
    return m_codec->toUnicode(bytes);
}

void OdDxfCodePage::append(QByteArray& out, QStringView text) const
{
    const QChar* const end = text.end();
    for (const QChar* at = text.begin(); at != end;) {
        const QChar* ascii = at;
        while (ascii != end && ascii->unicode() < 0x80)
            ++ascii;
        for (; at != ascii; ++at)
            out.append(char(at->unicode()));
        if (at == end)
            break;
        // A surrogate pair is passed as one character, so a multi-byte codec sees a whole code
        // point. A lone surrogate is passed on its own.
        const bool pair = at->isHighSurrogate() && at + 1 != end && at[1].isLowSurrogate();
        appendEncoded(out, QStringView(at, pair ? 2 : 1));
        at += pair ? 2 : 1;
    }
}

void OdDxfCodePage::appendEncoded(QByteArray& out, QStringView character) const
{
    if (!isMultiByte(m_number)) {
        const char16_t unit = character[0].unicode();
        const auto found = std::lower_bound(m_highBytes.begin(), m_highBytes.end(), std::pair(unit, char(0)),
                                            [](const auto& a, const auto& b) { return a.first < b.first; });
        // A two-unit character can never be in the single-byte table, so it is always escaped.
        if (character.size() == 1 && found != m_highBytes.end() && found->first == unit)
            out.append(found->second);
        else
            for (QChar c : character)
                appendEscape(out, c.unicode());
        return;
    }
    // A codec may put "?" for what it cannot hold without telling: only what reads back
    // as the same character is taken.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QByteArray bytes = m_codec->fromUnicode(character.data(), int(character.size()), &state);
    // A character that the codec silently turns into "?" decodes back as "?" instead of itself,
    // fails this check, and is escaped.
    if (state.invalidChars == 0 && !bytes.isEmpty() && m_codec->toUnicode(bytes) == character.toString()) {
        out.append(bytes);
        return;
    }
    for (QChar c : character)
        appendEscape(out, c.unicode());
}
