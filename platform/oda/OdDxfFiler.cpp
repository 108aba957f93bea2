/*
 * Reads and writes the values of DXF tags. OdDxfIn turns a tag's value into an integer, real,
 * text, shared name, object reference or typed value. It tries a short hand-written parse first
 * and falls back to std::from_chars, and a failure throws OdError naming the file and line. It
 * keeps two caches: an open-addressed name table that doubles when half full, and a fixed table of
 * recent short texts in which a new text overwrites its slot. OdDxfOut appends code and value
 * lines to one buffer, hands that buffer to an optional sink in chunks, and finish returns
 * whatever remains.
 */
#include "platform/oda/OdDxfFiler.h"
#include "platform/oda/OdDbDatabase.h"
#include "odinternal/OdDbInternals.h"
#include <cassert>
#include <algorithm>
#include <charconv>
#include <cstring>

// Accepts exactly "AC" in any case plus four characters, and only the listed numbers: "ac1015"
// gives 1015, while "AC1013" and "AC10150" give 0.
int odDxfVersionNumber(const QString& version)
{
    static const int known[] = {1009, 1012, 1014, 1015, 1018, 1021, 1024, 1027, 1032};
    if (version.size() != 6 || !version.startsWith(QLatin1String("AC"), Qt::CaseInsensitive))
        return 0;
    const int number = version.mid(2).toInt();
    for (int k : known)
        if (k == number)
            return number;
    return 0;
}

QString odDxfQuoted(std::string_view value)
{
    constexpr qsizetype kShown = 80;
    // a UTF-8 character takes at most 4 bytes: decode no more than the shown ones need
    const size_t bytes = std::min(value.size(), size_t(kShown + 1) * 4);
    const QString text = QString::fromUtf8(value.data(), qsizetype(bytes));
    QString quoted;
    // Decoding 81 characters' worth of bytes lets text.size() exceed 80 exactly when there is more
    // to hide behind "...". A tab becomes "\x09" and U+0085 becomes "\x85".
    for (qsizetype i = 0; i < std::min<qsizetype>(text.size(), kShown); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            quoted += QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, u'0');
        else
            quoted += QChar(c);
    }
    if (text.size() > kShown)
        quoted += QStringLiteral("...");
    return quoted;
}

namespace {
// Plain decimals as writers put them ("-12.5", "0.0", "297"): at most 15 digits make an
// exact integer and one division by an exact power of ten rounds as the full conversion
// does. False for anything else (spaces, exponents, more digits), which takes that way.
bool plainReal(std::string_view v, double& result)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = v.data();
    const char* const end = p + v.size();
    const bool negative = p < end && *p == '-';
    p += negative;
    uint64_t mantissa = 0;
    int digits = 0, decimals = 0;
    // Subtracting '0' from a character below '0' wraps to a large unsigned value, so one
    // comparison tests for a digit.
    for (; p < end && unsigned(*p - '0') < 10; ++p, ++digits)
        mantissa = mantissa * 10 + unsigned(*p - '0');
    if (p < end && *p == '.') {
        for (++p; p < end && unsigned(*p - '0') < 10; ++p, ++digits, ++decimals)
            mantissa = mantissa * 10 + unsigned(*p - '0');
    }
    // At most 15 digits keeps the mantissa below 2^53 and the decimals within the table. For
    // example, "-12.5" gives mantissa 125, 3 digits and 1 decimal, so 125 / 10 is negated to
    // -12.5. "5." and ".5" pass; "." and "-" have no digits and fail.
    if (p != end || digits == 0 || digits > 15)
        return false;
    const double magnitude = double(mantissa) / kPowersOfTen[decimals];
    result = negative ? -magnitude : magnitude;
    return true;
}

// Plain integers ("-3", "256"), short enough not to overflow.
bool plainInteger(std::string_view v, int64_t& result)
{
    const char* p = v.data();
    const char* const end = p + v.size();
    const bool negative = p < end && *p == '-';
    p += negative;
    // 18 digits stay below 10^18, under INT64_MAX, so the loop cannot overflow. A leading '+'
    // fails the digit test and goes the general way.
    if (p == end || end - p > 18)
        return false;
    int64_t magnitude = 0;
    for (; p < end; ++p) {
        const unsigned digit = unsigned(*p - '0');
        if (digit >= 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    result = negative ? -magnitude : magnitude;
    return true;
}

// Handles as written: 1 to 16 hexadecimal digits.
bool plainHandle(std::string_view v, uint64_t& result)
{
    if (v.empty() || v.size() > 16)
        return false;
    uint64_t handle = 0;
    for (const char c : v) {
        unsigned digit = unsigned(c - '0');
        if (digit >= 10) {
            // OR-ing 0x20 lower-cases an ASCII letter: 'F' becomes 'f', so digit is 5 and then 15.
            digit = unsigned((c | 0x20) - 'a');
            if (digit >= 6)
                return false;
            digit += 10;
        }
        // 16 digits of 4 bits fill exactly 64 bits.
        handle = handle << 4 | digit;
    }
    result = handle;
    return true;
}

// A hash of a short byte string from whole words (overlapping at the ends) instead of
// byte by byte; names and texts looked up while reading are mostly under 16 bytes.
uint64_t hashBytes(std::string_view v)
{
    const auto word = [](const char* p) { uint64_t w; std::memcpy(&w, p, sizeof w); return w; };
    const auto half = [](const char* p) { uint32_t w; std::memcpy(&w, p, sizeof w); return uint64_t(w); };
    const auto mixed = [](uint64_t x) { x *= 0xbf58476d1ce4e5b9ull; return x ^ (x >> 31); };
    const char* p = v.data();
    size_t n = v.size();
    // The length is mixed in first, so values whose sampled bytes coincide, such as "a" and "aa",
    // still hash apart.
    uint64_t hash = mixed(n + 0x9e3779b97f4a7c15ull);
    // The loop leaves 0 to 16 bytes. Each branch below reads only within them; memcpy avoids
    // unaligned loads.
    for (; n > 16; p += 8, n -= 8)
        hash = mixed(hash ^ word(p));
    uint64_t a = 0, b = 0;
    // The two reads overlap when fewer than 16 bytes remain. With 12 bytes, a covers bytes 0–7 and
    // b covers bytes 4–11.
    if (n >= 8) {
        a = word(p);
        b = word(p + n - 8);
    } else if (n >= 4) {
        a = half(p);
        b = half(p + n - 4);
    } else if (n > 0) {
        // For 1 to 3 bytes, the first, middle and last are packed. "ab" packs 'a', 'b', 'b'.
        a = uint64_t(uint8_t(p[0])) | uint64_t(uint8_t(p[n / 2])) << 8 | uint64_t(uint8_t(p[n - 1])) << 16;
    }
    return mixed(mixed(hash ^ a) ^ b);
}

// Strips only spaces and tabs, not carriage returns.
std::string_view trimmed(std::string_view v)
{
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
}

// Decodes \U+XXXX escapes, which texts of files before 2007 use for characters
// outside their code page.
QString decodeEscapes(std::string_view value)
{
    QString text = QString::fromUtf8(value.data(), qsizetype(value.size()));
    qsizetype at = text.indexOf(QLatin1String("\\U+"));
    // An escape needs 7 characters, "\U+" and four hex digits. "\U+00E9" becomes U+00E9.
    while (at >= 0 && at + 7 <= text.size()) {
        bool ok = false;
        const uint code = text.mid(at + 3, 4).toUInt(&ok, 16);
        if (ok) {
            text.replace(at, 7, QChar(char16_t(code)));
            // The search resumes after the inserted character, so a decoded backslash cannot begin
            // another escape.
            at = text.indexOf(QLatin1String("\\U+"), at + 1);
        } else {
            at = text.indexOf(QLatin1String("\\U+"), at + 3);
        }
    }
    return text;
}
}

void OdDxfIn::fail(int line, const QString& what) const
{
    // The message reads "file: line N: what".
    throw OdError(eBadDxfSequence, QStringLiteral("%1: line %2: %3").arg(m_fileName).arg(line).arg(what));
}

void OdDxfIn::fail(const OdDxfTag& tag, const QString& what) const { fail(tag.line, what); }

namespace {
// The general ways, out of line so that the plain cases stay small and fast.
[[gnu::noinline]] int64_t integerSlowly(const OdDxfIn& in, const OdDxfTag& tag)
{
    // " 42 " parses as 42 after trimming.
    const std::string_view v = trimmed(tag.value);
    int64_t i = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), i);
    if (ec == std::errc() && end == v.data() + v.size())
        return i;
    // some writers put reals where integers belong ("1.0")
    double r = 0;
    const auto [rend, rec] = std::from_chars(v.data(), v.data() + v.size(), r);
    // beyond the range of a 64-bit integer (and NaN) it is no integer at all
    if (rec == std::errc() && rend == v.data() + v.size() && v.size() > 0 && r > -9.2e18 && r < 9.2e18)
        return int64_t(r);
    // tag.line is the group code's line, and the value sits one line below it.
    in.fail(tag.line + 1, QStringLiteral("group code %1 needs an integer, found \"%2\"")
                              .arg(tag.code).arg(odDxfQuoted(tag.value)));
}

[[gnu::noinline]] double realSlowly(const OdDxfIn& in, const OdDxfTag& tag)
{
    std::string_view v = trimmed(tag.value);
    // std::from_chars accepts no leading '+', so it is removed here.
    if (!v.empty() && v.front() == '+')
        v.remove_prefix(1);
    double r = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), r);
    if (ec == std::errc() && end == v.data() + v.size())
        return r;
    // Out of range, such as "1e400", leaves r untouched and reads as 0 instead of failing.
    if (ec == std::errc::result_out_of_range)
        return 0;
    in.fail(tag.line + 1, QStringLiteral("group code %1 needs a number, found \"%2\"")
                              .arg(tag.code).arg(odDxfQuoted(tag.value)));
}
}

int64_t OdDxfIn::integer(const OdDxfTag& tag) const
{
    int64_t i = 0;
    return plainInteger(tag.value, i) ? i : integerSlowly(*this, tag);
}

double OdDxfIn::real(const OdDxfTag& tag) const
{
    double r = 0;
    return plainReal(tag.value, r) ? r : realSlowly(*this, tag);
}

QString OdDxfIn::text(const OdDxfTag& tag) const
{
    if (tag.value.find("\\U+") != std::string_view::npos)
        return decodeEscapes(tag.value);
    // In an all-ASCII file, Latin-1 decoding gives the same characters as UTF-8 at less cost.
    return m_asciiOnly ? QString::fromLatin1(tag.value.data(), qsizetype(tag.value.size()))
                       : QString::fromUtf8(tag.value.data(), qsizetype(tag.value.size()));
}

OdDbStoredText OdDxfIn::storedText(const OdDxfTag& tag) const
{
    // Without escapes, the value is copied into the database's arena when fromAsciiInArena yields
    // one. Otherwise it is converted as text().
    const auto store = [&]() -> OdDbStoredText {
        if (tag.value.find("\\U+") == std::string_view::npos)
            if (auto ascii = OdDbStoredText::fromAsciiInArena(OdDbInternals::arena(m_database), tag.value))
                return std::move(*ascii);
        return text(tag);
    };
    if (tag.value.empty() || tag.value.size() > kRecentTextLength)   // empty: a fresh slot must not answer
        return store();
    // Up to 24 bytes, 256 slots picked by hash. A byte mismatch overwrites the slot, so a hit
    // always matches the full bytes.
    RecentText& recent = m_recentTexts[hashBytes(tag.value) % kRecentTexts];
    if (recent.bytes != tag.value) {
        recent.bytes = tag.value;
        recent.text = store();
    }
    // the slots are this reader's, and so of one database
    assert(!recent.text.isInArena() || OdDbInternals::arena(m_database).owns(recent.text.view().data()));
    return recent.text.share();
}

QString OdDxfIn::name(const OdDxfTag& tag)
{
    const uint64_t hash = hashBytes(tag.value);
    // The table size is a power of two (64, then doubling), so the mask wraps the linear probe.
    for (size_t mask = m_names.size() - 1, at = hash & mask;; at = (at + 1) & mask) {
        NameSlot& slot = m_names[at];
        if (slot.name.isNull()) {
            // Keeps the table at most half full: with 64 slots, the 33rd name grows it to 128, and
            // the lookup restarts in the new table.
            if (2 * (m_nameCount + 1) > m_names.size()) {
                growNames();
                return name(tag);
            }
            slot = {text(tag), hash};
            if (slot.name.isNull())   // an empty name must still fill its slot
                slot.name = QLatin1String("");
            ++m_nameCount;
            return slot.name;
        }
        // The hash rejects most mismatches before spells compares characters.
        if (slot.hash == hash && spells(slot.name, tag))
            return slot.name;
    }
}

// Whether the tag's value reads as the name: ASCII compares character by character;
// anything else (other bytes, \U+ escapes) is decoded first.
bool OdDxfIn::spells(const QString& name, const OdDxfTag& tag) const
{
    const std::string_view bytes = tag.value;
    // A backslash may begin an escape and a byte of 0x80 or more needs UTF-8 decoding, so such
    // values compare as decoded text.
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80 || c == '\\'; }))
        return name == text(tag);
    if (size_t(name.size()) != bytes.size())
        return false;
    const QChar* characters = name.constData();
    for (size_t i = 0; i < bytes.size(); ++i)
        if (characters[i].unicode() != uchar(bytes[i]))
            return false;
    return true;
}

void OdDxfIn::growNames()
{
    // Swapping leaves m_names holding the doubled, empty table. Slots are reinserted by their
    // stored hash without rehashing bytes, and m_nameCount stays the same.
    std::vector<NameSlot> old(m_names.size() * 2);
    old.swap(m_names);
    const size_t mask = m_names.size() - 1;
    for (NameSlot& slot : old) {
        if (slot.name.isNull())
            continue;
        size_t at = slot.hash & mask;
        while (!m_names[at].name.isNull())
            at = (at + 1) & mask;
        m_names[at] = std::move(slot);
    }
}

OdDbStub* OdDxfIn::reference(const OdDxfTag& tag)
{
    uint64_t handle = 0;
    // The fast path needs no trimming. Anything else, such as a value with surrounding spaces,
    // goes to from_chars in base 16.
    if (plainHandle(tag.value, handle))
        return m_database.stubFor(OdDbHandle(handle));
    const std::string_view v = trimmed(tag.value);
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), handle, 16);
    if (ec != std::errc() || end != v.data() + v.size())
        return nullptr;   // not a handle: the reference is dropped, as other readers do
    return m_database.stubFor(OdDbHandle(handle));
}

OdDbTypedValue OdDxfIn::typed(const OdDxfTag& tag) const
{
    switch (odDxfValueKind(tag.code)) {
    // Only x is filled; appendTyped adds y and z from the following tags.
    case OdDxfValueKind::kPoint: return OdDbTypedValue(tag.code, OdGePoint3d{real(tag), 0, 0});
    case OdDxfValueKind::kReal: return OdDbTypedValue(tag.code, real(tag));
    case OdDxfValueKind::kInteger: return OdDbTypedValue(tag.code, integer(tag));
    default: return OdDbTypedValue(tag.code, storedText(tag));
    }
}

template <class Chain> void OdDxfIn::appendTyped(Chain& chain, const OdDxfTag& tag)
{
    if (tag.code == 1001) {   // the same few application names on every object
        // Application names go through the name table, so equal ones share a string.
        chain.emplace_back(tag.code, name(tag));
        return;
    }
    // A tag 10 or 20 above the last point's code fills its y or z. After a 1010, a 1020 sets y and
    // a 1030 sets z, and the last entry is replaced by the updated point.
    if (!chain.empty() && chain.back().kind() == OdDxfValueKind::kPoint
        && (tag.code == chain.back().code() + 10 || tag.code == chain.back().code() + 20)) {
        OdGePoint3d p = chain.back().point();
        (tag.code == chain.back().code() + 10 ? p.y : p.z) = real(tag);
        chain.back() = OdDbTypedValue(chain.back().code(), p);
        return;
    }
    chain.push_back(typed(tag));
}

// The template is defined here, so both chain types it serves are instantiated explicitly.
template void OdDxfIn::appendTyped(OdDbTypedValues&, const OdDxfTag&);
template void OdDxfIn::appendTyped(OdDbObject::XDataChain&, const OdDxfTag&);

void OdDxfOut::code(int code)
{
    // Checking only before a group code keeps a tag's code and value in one chunk. The 1.25 MiB
    // reserve leaves room for the tag that crosses 1 MiB.
    if (m_sink && m_data.size() >= kSinkChunk)   // between tags
        handToSink();
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, code);
    // group codes are right-aligned in three columns
    for (auto width = end - buffer; width < 3; ++width)
        m_data.append(' ');
    m_data.append(buffer, qsizetype(end - buffer));
    m_data.append('\n');
}

void OdDxfOut::handToSink()
{
    // a failed write is the sink's to report (a save file then refuses to commit)
    m_sink->write(m_data);
    m_data.resize(0);   // keeps the reserved room
}

QByteArray OdDxfOut::finish()
{
    // Without a sink, the caller gets the whole buffer. With one, the last partial chunk goes to
    // the sink and nothing is returned.
    if (!m_sink)
        return std::move(m_data);
    handToSink();
    return {};
}

void OdDxfOut::text(int c, const char* ascii)
{
    code(c);
    m_data.append(ascii);
    m_data.append('\n');
}

void OdDxfOut::text(int c, QStringView value)
{
    code(c);
    // Versions from 2007 (1021) write UTF-8; older ones encode in the file's code page.
    if (hasUtf8())
        m_data.append(value.toUtf8());
    else
        m_codePage.append(m_data, value);
    m_data.append('\n');
}

void OdDxfOut::utf8(int c, std::string_view value)
{
    const bool ascii = std::all_of(value.begin(), value.end(), [](char ch) { return (unsigned char)ch < 0x80; });
    // ASCII bytes are the same in UTF-8 and any code page, so only non-ASCII values on older
    // versions need re-encoding.
    if (!ascii && !hasUtf8()) {
        text(c, QString::fromUtf8(value.data(), qsizetype(value.size())));   // re-encoded for the older version
        return;
    }
    code(c);
    m_data.append(value.data(), qsizetype(value.size()));
    m_data.append('\n');
}

void OdDxfOut::layerName(int c, const QString& name)
{
    static const QString invalid = QStringLiteral("<>/\\\":;?*|='");
    // An empty name becomes layer "0", and "A/B" becomes "A_B".
    QString written = name.isEmpty() ? QStringLiteral("0") : name;
    for (QChar& ch : written)
        if (invalid.contains(ch))
            ch = QLatin1Char('_');
    text(c, written);
}

void OdDxfOut::integer(int c, int64_t value)
{
    code(c);
    // INT64_MIN takes 20 characters, within 24.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_data.append(buffer, qsizetype(end - buffer));
    m_data.append('\n');
}

void OdDxfOut::real(int c, double value)
{
    code(c);
    char buffer[32];
    // The count odDxfRealText returns is the length appended from the buffer.
    m_data.append(buffer, qsizetype(odDxfRealText(value, buffer)));
    m_data.append('\n');
}

void OdDxfOut::handle(int c, OdDbHandle h)
{
    code(c);
    m_data.append(h.ascii().toLatin1());
    m_data.append('\n');
}

void OdDxfOut::raw(const OdDbRawTags& tags)
{
    tags.forEach([&](int c, std::string_view value) {
        // R12 knows neither subclass markers, application groups nor object pointers
        if (isR12() && (c == 100 || c == 102 || (c >= 300 && c < 1000)))
            return;
        utf8(c, value);
    });
}

void OdDxfOut::typed(std::span<const OdDbTypedValue> values)
{
    for (const auto& item : values) {
        switch (item.kind()) {
        case OdDxfValueKind::kPoint: point(item.code(), item.point()); break;
        case OdDxfValueKind::kReal: real(item.code(), item.real()); break;
        case OdDxfValueKind::kInteger: integer(item.code(), item.integer()); break;
        default:
            // Values held as stored text write their view; others write their string.
            if (const OdDbStoredText* stored = item.text())
                text(item.code(), stored->view());
            else
                text(item.code(), item.string());
            break;
        }
    }
}
