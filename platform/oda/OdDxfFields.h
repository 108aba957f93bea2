#pragma once
// The fields of one DXF subclass as a table: group code, member, type, the value left
// unwritten, the first version that writes it. The same table reads a tag into its
// member and writes the members in table order, so a field is named once.
//
// A class befriends its table holder (ODDB_DXF_FIELDS(OdDbLine) in the class) and lists
// its subclasses in its .cpp:
//     template <> struct OdDxfFieldsOf<OdDbLine> {
//         using F = OdDxfField<OdDbLine>;
//         static constexpr OdDxfFields kLine{"AcDbLine", std::array{
//             F::real(39, &OdDbLine::m_thickness, OdDxfWrite::kUnlessDefault),
//             F::point(10, &OdDbLine::m_start), ...}};
//     };
// then reads with odDxfInField(table, *this, tag, in) and writes with
// odDxfOutFields<table>(*this, out). What a row cannot say (a value that depends on
// another, a count, a list) stays code beside the table.
#include "platform/oda/OdDbStoredText.h"
#include "platform/oda/OdDxfFiler.h"
#include "platform/oda/OdGe.h"
#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

enum class OdDxfFieldType : uint8_t {
    kReal,        // double
    kAngle,       // double in radians, degrees in the file
    kInteger,     // int
    kFlag,        // bool, 0 or 1 in the file
    kPoint,       // OdGePoint3d under code, code+10, code+20
    kVector,      // OdGeVector3d the same way
    kNormal,      // OdGeVector3d, written only when it is not the Z axis
    kScale,       // OdGeScale3d under code, code+1, code+2, each written unless 1
    kName,        // QString shared among equal names (layers, styles, line types)
    kLayerName,   // a name written with the characters names may not hold replaced
    kText,        // QString
    kStoredText,  // OdDbStoredText (in the drawing's memory when read)
};

enum class OdDxfWrite : uint8_t {
    kAlways,
    kUnlessDefault,   // numbers equal to the default and empty texts are left out
    kByCode,          // read by the table, written by the class where its value is known
};

template <class T> struct OdDxfField {
    int code = 0;
    OdDxfFieldType type = OdDxfFieldType::kReal;
    OdDxfWrite when = OdDxfWrite::kAlways;
    double byDefault = 0;   // the value left unwritten (numbers)
    int since = 0;          // first version that writes it (1012: all but R12); 0 every version
    union {
        double T::*asReal;
        int T::*asInteger;
        bool T::*asFlag;
        OdGePoint3d T::*asPoint;
        OdGeVector3d T::*asVector;
        OdGeScale3d T::*asScale;
        QString T::*asText;
        OdDbStoredText T::*asStored;
    };
    const char* fallback = nullptr;            // texts: written instead of an empty value
    bool (*writeIf)(const T&) = nullptr;       // a condition other fields decide

    constexpr OdDxfField() : asReal(nullptr) {}

    static constexpr OdDxfField numeric(int code, double T::*m, OdDxfFieldType type, OdDxfWrite when, double byDefault, int since)
    {
        OdDxfField f;
        f.code = code;
        f.type = type;
        f.when = when;
        f.byDefault = byDefault;
        f.since = since;
        f.asReal = m;
        return f;
    }
    static constexpr OdDxfField real(int code, double T::*m, OdDxfWrite when = OdDxfWrite::kAlways, double byDefault = 0, int since = 0)
    {
        return numeric(code, m, OdDxfFieldType::kReal, when, byDefault, since);
    }
    static constexpr OdDxfField angle(int code, double T::*m, OdDxfWrite when = OdDxfWrite::kAlways)
    {
        return numeric(code, m, OdDxfFieldType::kAngle, when, 0, 0);
    }
    static constexpr OdDxfField integer(int code, int T::*m, OdDxfWrite when = OdDxfWrite::kAlways, double byDefault = 0, int since = 0)
    {
        OdDxfField f = numeric(code, nullptr, OdDxfFieldType::kInteger, when, byDefault, since);
        f.asInteger = m;
        return f;
    }
    static constexpr OdDxfField flag(int code, bool T::*m, OdDxfWrite when = OdDxfWrite::kAlways, bool byDefault = false, int since = 0)
    {
        OdDxfField f = numeric(code, nullptr, OdDxfFieldType::kFlag, when, byDefault ? 1 : 0, since);
        f.asFlag = m;
        return f;
    }
    static constexpr OdDxfField point(int code, OdGePoint3d T::*m)
    {
        OdDxfField f = numeric(code, nullptr, OdDxfFieldType::kPoint, OdDxfWrite::kAlways, 0, 0);
        f.asPoint = m;
        return f;
    }
    static constexpr OdDxfField vector(int code, OdGeVector3d T::*m)
    {
        OdDxfField f = numeric(code, nullptr, OdDxfFieldType::kVector, OdDxfWrite::kAlways, 0, 0);
        f.asVector = m;
        return f;
    }
    static constexpr OdDxfField normal(int code, OdGeVector3d T::*m)
    {
        OdDxfField f = numeric(code, nullptr, OdDxfFieldType::kNormal, OdDxfWrite::kUnlessDefault, 0, 0);
        f.asVector = m;
        return f;
    }
    static constexpr OdDxfField scale(int code, OdGeScale3d T::*m)
    {
        OdDxfField f = numeric(code, nullptr, OdDxfFieldType::kScale, OdDxfWrite::kUnlessDefault, 1, 0);
        f.asScale = m;
        return f;
    }
    static constexpr OdDxfField textual(int code, QString T::*m, OdDxfFieldType type, OdDxfWrite when, const char* fallback, int since)
    {
        OdDxfField f = numeric(code, nullptr, type, when, 0, since);
        f.asText = m;
        f.fallback = fallback;
        return f;
    }
    static constexpr OdDxfField name(int code, QString T::*m, OdDxfWrite when = OdDxfWrite::kAlways, const char* fallback = nullptr)
    {
        return textual(code, m, OdDxfFieldType::kName, when, fallback, 0);
    }
    static constexpr OdDxfField layerName(int code, QString T::*m) { return textual(code, m, OdDxfFieldType::kLayerName, OdDxfWrite::kAlways, nullptr, 0); }
    static constexpr OdDxfField text(int code, QString T::*m, OdDxfWrite when = OdDxfWrite::kAlways)
    {
        return textual(code, m, OdDxfFieldType::kText, when, nullptr, 0);
    }
    static constexpr OdDxfField storedText(int code, OdDbStoredText T::*m)
    {
        OdDxfField f = numeric(code, nullptr, OdDxfFieldType::kStoredText, OdDxfWrite::kAlways, 0, 0);
        f.asStored = m;
        return f;
    }
    // The same field written only when the condition holds.
    constexpr OdDxfField onlyIf(bool (*condition)(const T&)) const
    {
        OdDxfField f = *this;
        f.writeIf = condition;
        return f;
    }
    // The group codes a tag of this field may have: a point's y and z follow its x.
    constexpr int components() const
    {
        switch (type) {
        case OdDxfFieldType::kPoint: case OdDxfFieldType::kVector: case OdDxfFieldType::kNormal: case OdDxfFieldType::kScale: return 3;
        default: return 1;
        }
    }
    constexpr int componentCode(int component) const { return type == OdDxfFieldType::kScale ? code + component : code + 10 * component; }
};

// Group codes of fields stay below this (XData and the like are never fields).
inline constexpr int kOdDxfFieldCodes = 512;

// One subclass: its marker (null: none is written) and its fields in writing order,
// with an index from group code to field made when the table is.
template <class T, size_t N> struct OdDxfFields {
    const char* subclass;
    std::array<OdDxfField<T>, N> fields;
    // per group code: 0 none, else field number + 1 in the low 6 bits, component above
    std::array<uint8_t, kOdDxfFieldCodes> index{};

    constexpr OdDxfFields(const char* marker, std::array<OdDxfField<T>, N> rows) : subclass(marker), fields(rows)
    {
        static_assert(N < 63, "a subclass of more fields needs a wider index");
        for (size_t i = 0; i < N; ++i)
            for (int c = 0; c < fields[i].components(); ++c) {
                const int code = fields[i].componentCode(c);
                if (code < 0 || code >= kOdDxfFieldCodes || index[size_t(code)] != 0)
                    throw "a group code outside the index, or listed twice";   // fails the constant evaluation
                index[size_t(code)] = uint8_t((i + 1) | size_t(c) << 6);
            }
    }
    // Whether a field of the table reads the group code.
    constexpr bool has(int code) const { return unsigned(code) < unsigned(kOdDxfFieldCodes) && index[size_t(code)] != 0; }
};

// Reads the tag into its field; false when no field of the table has its group code.
template <class T, size_t N> bool odDxfInField(const OdDxfFields<T, N>& table, T& object, const OdDxfTag& tag, OdDxfIn& in)
{
    if (unsigned(tag.code) >= unsigned(kOdDxfFieldCodes))
        return false;
    const uint8_t at = table.index[size_t(tag.code)];
    if (at == 0)
        return false;
    const OdDxfField<T>& f = table.fields[(at & 63) - 1];
    const int component = at >> 6;
    switch (f.type) {
    case OdDxfFieldType::kReal: object.*f.asReal = in.real(tag); break;
    case OdDxfFieldType::kAngle: object.*f.asReal = in.real(tag) * M_PI / 180; break;
    case OdDxfFieldType::kInteger: object.*f.asInteger = int(in.integer(tag)); break;
    case OdDxfFieldType::kFlag: object.*f.asFlag = in.integer(tag) != 0; break;
    case OdDxfFieldType::kPoint: {
        OdGePoint3d& p = object.*f.asPoint;
        (component == 0 ? p.x : component == 1 ? p.y : p.z) = in.real(tag);
        break;
    }
    case OdDxfFieldType::kVector:
    case OdDxfFieldType::kNormal: {
        OdGeVector3d& v = object.*f.asVector;
        (component == 0 ? v.x : component == 1 ? v.y : v.z) = in.real(tag);
        break;
    }
    case OdDxfFieldType::kScale: {
        OdGeScale3d& s = object.*f.asScale;
        (component == 0 ? s.sx : component == 1 ? s.sy : s.sz) = in.real(tag);
        break;
    }
    case OdDxfFieldType::kName:
    case OdDxfFieldType::kLayerName: object.*f.asText = in.name(tag); break;
    case OdDxfFieldType::kText: object.*f.asText = in.text(tag); break;
    case OdDxfFieldType::kStoredText: object.*f.asStored = in.storedText(tag); break;
    }
    return true;
}

namespace odDxfFieldsDetail {
// Inlined with a constant field, the type and the conditions fold away: the row costs
// what the written-out call would.
template <class T> [[gnu::always_inline]] inline void outField(const OdDxfField<T>& f, const T& object, OdDxfOut& out)
{
    if (f.when == OdDxfWrite::kByCode || out.version() < f.since || (f.writeIf && !f.writeIf(object)))
        return;
    const bool always = f.when == OdDxfWrite::kAlways;
    switch (f.type) {
    case OdDxfFieldType::kReal:
        if (always || object.*f.asReal != f.byDefault)
            out.real(f.code, object.*f.asReal);
        break;
    case OdDxfFieldType::kAngle:
        if (always || object.*f.asReal != f.byDefault)
            out.real(f.code, object.*f.asReal * 180 / M_PI);
        break;
    case OdDxfFieldType::kInteger:
        if (always || object.*f.asInteger != f.byDefault)
            out.integer(f.code, object.*f.asInteger);
        break;
    case OdDxfFieldType::kFlag:
        if (always || (object.*f.asFlag ? 1 : 0) != f.byDefault)
            out.integer(f.code, object.*f.asFlag ? 1 : 0);
        break;
    case OdDxfFieldType::kPoint: out.point(f.code, object.*f.asPoint); break;
    case OdDxfFieldType::kVector: out.vector(f.code, object.*f.asVector); break;
    case OdDxfFieldType::kNormal: out.normal(f.code, object.*f.asVector); break;
    case OdDxfFieldType::kScale: {
        const OdGeScale3d& s = object.*f.asScale;
        if (s.sx != f.byDefault) out.real(f.code, s.sx);
        if (s.sy != f.byDefault) out.real(f.code + 1, s.sy);
        if (s.sz != f.byDefault) out.real(f.code + 2, s.sz);
        break;
    }
    case OdDxfFieldType::kName:
    case OdDxfFieldType::kText: {
        const QString& value = object.*f.asText;
        if (value.isEmpty() && f.fallback)
            out.text(f.code, QString::fromLatin1(f.fallback));
        else if (always || !value.isEmpty())
            out.text(f.code, value);
        break;
    }
    case OdDxfFieldType::kLayerName: out.layerName(f.code, object.*f.asText); break;
    case OdDxfFieldType::kStoredText: out.text(f.code, (object.*f.asStored).view()); break;
    }
}

template <const auto& Table, class T, size_t... I>
[[gnu::always_inline]] inline void outFields(const T& object, OdDxfOut& out, std::index_sequence<I...>)
{
    ((outField<T>(Table.fields[I], object, out)), ...);
}
}

// Writes the fields the version writes, in table order. The table is a template
// argument so that each row is written as its own code (odDxfOutFieldValues<kLine>(*this, out)).
template <const auto& Table, class T> void odDxfOutFieldValues(const T& object, OdDxfOut& out)
{
    odDxfFieldsDetail::outFields<Table>(object, out, std::make_index_sequence<Table.fields.size()>{});
}

// Writes the subclass marker, then the fields.
template <const auto& Table, class T> void odDxfOutFields(const T& object, OdDxfOut& out)
{
    if (Table.subclass)
        out.subclass(Table.subclass);
    odDxfOutFieldValues<Table>(object, out);
}
