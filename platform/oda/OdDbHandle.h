#pragma once
// A database handle: the object's permanent number, written in DXF as hexadecimal text.
#include <QString>
#include <cstdint>
#include <functional>

class OdDbHandle {
public:
    OdDbHandle() = default;
    OdDbHandle(uint64_t value) : m_value(value) {}
    // Hexadecimal text, any case; text that is not hexadecimal (or empty) gives the null handle.
    explicit OdDbHandle(const QString& hex) { bool ok = false; m_value = hex.trimmed().toULongLong(&ok, 16); if (!ok) m_value = 0; }

    bool isNull() const { return m_value == 0; }
    uint64_t value() const { return m_value; }
    operator uint64_t() const { return m_value; }
    // Upper-case hexadecimal without leading zeros ("1A2F"); "0" for the null handle.
    QString ascii() const { return QString::number(m_value, 16).toUpper(); }
    OdDbHandle& operator++() { ++m_value; return *this; }
    bool operator==(const OdDbHandle&) const = default;

private:
    uint64_t m_value = 0;
};

template <> struct std::hash<OdDbHandle> {
    size_t operator()(const OdDbHandle& h) const noexcept { return std::hash<uint64_t>()(h.value()); }
};
