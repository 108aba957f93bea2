#pragma once
// Group codes kept as they were read, for data this model does not interpret.
// One contiguous buffer per owner keeps large drawings cheap.
#include "platform/oda/OdDbTypedValue.h"
#include <QString>
#include <string>
#include <string_view>

class OdDbRawTags {
public:
    void append(int code, std::string_view utf8Value);
    void append(const OdDbRawTags& other) { m_data += other.m_data; }
    bool isEmpty() const { return m_data.empty(); }
    void clear() { m_data.clear(); }

    // Calls visit(int code, std::string_view utf8Value) for every tag, in order.
    template <class Visit> void forEach(Visit&& visit) const
    {
        size_t pos = 0;
        while (pos < m_data.size()) {
            int16_t code; uint32_t size;
            m_data.copy(reinterpret_cast<char*>(&code), sizeof code, pos);
            m_data.copy(reinterpret_cast<char*>(&size), sizeof size, pos + sizeof code);
            pos += sizeof code + sizeof size;
            visit(int(code), std::string_view(m_data).substr(pos, size));
            pos += size;
        }
    }
    // The tags as typed values (numbers parsed by their group code).
    OdDbTypedValues typedValues() const;

private:
    std::string m_data;
};
