/*
 * Stores tags as one packed byte run. Each tag is a 16-bit code, a 32-bit length and its UTF-8
 * bytes, all in native byte order, and forEach reads them back in that layout. setFirst rebuilds
 * the whole buffer, and typedValues parses numbers by the kind of each group code.
 */
#include "platform/oda/OdDbRawTags.h"
#include <charconv>

void OdDbRawTags::append(int code, std::string_view utf8Value)
{
    // Codes are truncated to 16 bits, the width forEach reads back.
    const int16_t code16 = int16_t(code);
    const uint32_t size = uint32_t(utf8Value.size());
    m_data.append(reinterpret_cast<const char*>(&code16), sizeof code16);
    m_data.append(reinterpret_cast<const char*>(&size), sizeof size);
    m_data.append(utf8Value.data(), qsizetype(utf8Value.size()));
}

void OdDbRawTags::appendReal(int code, double value)
{
    char buffer[32];
    append(code, std::string_view(buffer, odDxfRealText(value, buffer)));
}

void OdDbRawTags::setFirst(int code, std::string_view utf8Value)
{
    // Every tag is rewritten into a new buffer, so each call costs the size of all the tags.
    OdDbRawTags changed;
    bool done = false;
    forEach([&](int c, std::string_view value) {
        changed.append(c, !done && c == code ? utf8Value : value);
        // Only the first match is replaced; later tags of that code keep their values.
        done = done || c == code;
    });
    if (!done)
        changed.append(code, utf8Value);
    m_data = std::move(changed.m_data);
}

namespace {
std::string_view trimmed(std::string_view v)
{
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
}
// Text that cannot be parsed reads as 0; trimming is needed because from_chars rejects leading
// blanks.
double toReal(std::string_view v)
{
    v = trimmed(v);
    double r = 0;
    std::from_chars(v.data(), v.data() + v.size(), r);
    return r;
}
int64_t toInteger(std::string_view v)
{
    v = trimmed(v);
    int64_t i = 0;
    // Integer text that is not a plain integer falls back to a real and is truncated: "7.9" gives
    // 7 and "1e3" gives 1000. Reals beyond the int64 range give 0.
    if (std::from_chars(v.data(), v.data() + v.size(), i).ec != std::errc()) {
        const double r = toReal(v);
        i = r > -9.2e18 && r < 9.2e18 ? int64_t(r) : 0;
    }
    return i;
}
}

OdDbTypedValues OdDbRawTags::typedValues() const
{
    OdDbTypedValues values;
    forEach([&](int code, std::string_view value) {
        switch (odDxfValueKind(code)) {
        case OdDxfValueKind::kPoint: values.emplace_back(code, OdGePoint3d{toReal(value), 0, 0}); break;
        case OdDxfValueKind::kReal: {
            // y and z of a point follow its x
            const int base = code >= 1000 ? code - 1000 : code;
            if (!values.empty() && values.back().kind() == OdDxfValueKind::kPoint
                && (code == values.back().code() + 10 || code == values.back().code() + 20) && base < 40) {
                OdGePoint3d p = values.back().point();
                (code == values.back().code() + 10 ? p.y : p.z) = toReal(value);
                values.back() = OdDbTypedValue(values.back().code(), p);
            } else {
                values.emplace_back(code, toReal(value));
            }
            break;
        }
        case OdDxfValueKind::kInteger: values.emplace_back(code, toInteger(value)); break;
        default: values.emplace_back(code, QString::fromUtf8(value.data(), qsizetype(value.size()))); break;
        }
    });
    return values;
}
