#pragma once
// One item of a data chain (XData, Xrecord data): a DXF group code and its value.
// The kind of value follows from the group code, as in DXF.
#include "platform/oda/OdDbHandle.h"
#include "platform/oda/OdDbStoredText.h"
#include "platform/oda/OdGe.h"
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

enum class OdDxfValueKind { kText, kInteger, kReal, kPoint, kHandle, kBinary };

// Kind of the value of a group code: 10-39, 1010-1059 points (x code; y, z follow),
// 40-59, 140-149, 210-239, 460-469, 1040-1042 reals, 60-99, 170-179, 270-289, 370-389,
// 400-409, 420-459, 1060-1071 ... integers, 310-319, 1004 binary chunks (hex text),
// 320-369, 390-399, 480-481, 1005 handles, everything else text.
OdDxfValueKind odDxfValueKind(int groupCode);

class OdDbTypedValue {
public:
    OdDbTypedValue() = default;
    OdDbTypedValue(int code, const QString& text) : m_value(std::in_place_type<OdDbStoredText>, text), m_code(int16_t(code)) {}
    OdDbTypedValue(int code, OdDbStoredText&& text) : m_value(std::move(text)), m_code(int16_t(code)) {}
    OdDbTypedValue(int code, const char16_t* text) : OdDbTypedValue(code, QString::fromUtf16(text)) {}
    OdDbTypedValue(int code, int64_t integer) : m_value(integer), m_code(int16_t(code)) {}
    OdDbTypedValue(int code, int integer) : OdDbTypedValue(code, int64_t(integer)) {}
    OdDbTypedValue(int code, double real) : m_value(real), m_code(int16_t(code)) {}
    OdDbTypedValue(int code, const OdGePoint3d& point) : m_value(point), m_code(int16_t(code)) {}
    OdDbTypedValue(int code, OdDbHandle handle)
        : m_value(std::in_place_type<OdDbStoredText>, handle.ascii()), m_code(int16_t(code)) {}

    int code() const { return m_code; }
    OdDxfValueKind kind() const { return odDxfValueKind(m_code); }

    // The value as text: strings, handles and binary chunks as stored; numbers printed.
    QString string() const;
    // The stored text itself; null when the value is a number or a point.
    const OdDbStoredText* text() const { return std::get_if<OdDbStoredText>(&m_value); }
    int64_t integer() const;     // 0 when the value is not a number
    double real() const;         // 0 when the value is not a number
    OdGePoint3d point() const;   // origin when the value is not a point
    OdDbHandle handle() const { return OdDbHandle(string()); }

    bool operator==(const OdDbTypedValue&) const = default;

private:
    // the code sits in the value's tail padding: 32 bytes an item instead of 40
    [[no_unique_address]] std::variant<OdDbStoredText, int64_t, double, OdGePoint3d> m_value;
    int16_t m_code = 0;
};

using OdDbTypedValues = std::vector<OdDbTypedValue>;
