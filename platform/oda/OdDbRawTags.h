#pragma once
// Group codes kept as they were read, for data this model does not interpret.
// One contiguous buffer per owner keeps large drawings cheap.
#include "platform/oda/OdDbTypedValue.h"
#include <QByteArray>
#include <QString>
#include <charconv>
#include <cstring>
#include <string_view>

class OdDbRawTags {
public:
    void append(int code, std::string_view utf8Value);
    void append(const OdDbRawTags& other) { m_data += other.m_data; }
    // A real written as DXF writes it (odDxfRealText).
    void appendReal(int code, double value);
    // Gives the first tag of that code the value, or appends one when there is none.
    void setFirst(int code, std::string_view utf8Value);
    bool isEmpty() const { return m_data.isEmpty(); }
    void clear() { m_data.clear(); }

    // Calls visit(int code, std::string_view utf8Value) for every tag, in order.
    template <class Visit> void forEach(Visit&& visit) const
    {
        const char* data = m_data.constData();
        const size_t end = size_t(m_data.size());
        size_t pos = 0;
        while (pos < end) {
            int16_t code; uint32_t size;
            std::memcpy(&code, data + pos, sizeof code);
            std::memcpy(&size, data + pos + sizeof code, sizeof size);
            pos += sizeof code + sizeof size;
            visit(int(code), std::string_view(data + pos, size));
            pos += size;
        }
    }
    // The tags as typed values (numbers parsed by their group code).
    OdDbTypedValues typedValues() const;

private:
    // QByteArray: most objects have no such tags, and an empty one is a single pointer
    QByteArray m_data;
};

// A real as DXF text: the shortest form that reads back the same, always with a decimal
// point. Returns the length of the text written into buffer. Inline: the writer calls it
// for every real it writes.
inline size_t odDxfRealText(double value, char (&buffer)[32])
{
    char* end = std::to_chars(buffer, buffer + sizeof buffer - 2, value).ptr;
    if (std::string_view(buffer, size_t(end - buffer)).find_first_of(".eEn") == std::string_view::npos) {
        *end++ = '.';
        *end++ = '0';
    }
    return size_t(end - buffer);
}
