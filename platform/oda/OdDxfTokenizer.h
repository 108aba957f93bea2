#pragma once
// Splits ASCII DXF text into tags (group code line, value line), counting lines.
// Values point into the text; nothing is copied.
#include "platform/oda/OdDxfFiler.h"
#include <string_view>

class OdDxfTokenizer {
public:
    OdDxfTokenizer(std::string_view text, const OdDxfIn& errors) : m_pos(text.data()), m_end(text.data() + text.size()), m_errors(errors) {}

    // The next tag; false at the end of the text. Throws OdError on a bad group code
    // or a group code without its value.
    bool next(OdDxfTag& tag)
    {
        if (m_hasPeeked) {
            tag = m_peeked;
            m_hasPeeked = false;
            return true;
        }
        return read(tag);
    }
    // The next tag unless it begins another object or section (group code 0), which is
    // left for next(); false then and at the end of the text.
    bool nextInObject(OdDxfTag& tag)
    {
        if (!m_hasPeeked && !read(m_peeked))
            return false;
        m_hasPeeked = m_peeked.code == 0;
        if (m_hasPeeked)
            return false;
        tag = m_peeked;
        return true;
    }
    // Looks at the next tag without taking it.
    bool peek(OdDxfTag& tag)
    {
        if (!m_hasPeeked && !read(m_peeked))
            return false;
        m_hasPeeked = true;
        tag = m_peeked;
        return true;
    }
    int line() const { return m_line; }

private:
    std::string_view readLine()
    {
        const char* start = m_pos;
        const char* newline = static_cast<const char*>(memchr(m_pos, '\n', size_t(m_end - m_pos)));
        const char* stop = newline ? newline : m_end;
        m_pos = newline ? newline + 1 : m_end;
        ++m_line;
        if (stop > start && stop[-1] == '\r')
            --stop;
        return std::string_view(start, size_t(stop - start));
    }

    bool read(OdDxfTag& tag);

    const char* m_pos;
    const char* m_end;
    int m_line = 0;
    const OdDxfIn& m_errors;
    OdDxfTag m_peeked;
    bool m_hasPeeked = false;
};
