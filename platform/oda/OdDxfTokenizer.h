#pragma once
// Splits ASCII DXF text into tags (group code line, value line), counting lines.
// Values point into the text; nothing is copied.
#include "platform/oda/OdDxfFiler.h"
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

class OdDxfTokenizer {
public:
    OdDxfTokenizer(std::string_view text, const OdDxfIn& errors)
        : m_pos(text.data()), m_end(text.data() + text.size()), m_errors(errors), m_window(m_pos), m_windowEnd(m_pos)
    {
    }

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
    // Appends the tags up to the next group code 0 (which begins another object or
    // section and is left for next()) or the end of the text.
    [[gnu::flatten]] void appendObjectTags(std::vector<OdDxfTag>& tags)
    {
        if (m_hasPeeked) {
            if (m_peeked.code == 0)
                return;
            tags.push_back(m_peeked);
            m_hasPeeked = false;
        }
        // each tag is read into its place in the list: a tag built aside and copied in is
        // read back in wider pieces than it was written, which stalls the processor
        while (true) {
            OdDxfTag& tag = tags.emplace_back();
            if (!read(tag)) {
                tags.pop_back();
                return;
            }
            if (tag.code == 0) {
                m_peeked = tag;
                m_hasPeeked = true;
                tags.pop_back();
                return;
            }
        }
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
    size_t bytesLeft() const { return size_t(m_end - m_pos); }

private:
    // inlined into the loops above: a call per tag costs more than reading most tags
    [[gnu::always_inline]] bool read(OdDxfTag& tag)
    {
        // Most group code lines are a few right-aligned digits: read here, anything else
        // (signs, five digits, tabs, blank lines, a code line that ends the text) takes
        // the general way.
        const char* const start = m_pos;
        const char* const newline = nextLineEnd();
        if (newline && newline + 1 < m_end) {
            const char* p = start;
            while (*p == ' ')
                ++p;
            const char* const digits = p;
            unsigned code = 0;
            while (unsigned(*p - '0') < 10)
                code = code * 10 + unsigned(*p++ - '0');
            if (*p == '\r')
                ++p;
            if (p == newline && p > digits && p - digits <= 4) {
                m_pos = newline + 1;
                tag.line = ++m_line;
                tag.code = int(code);
                tag.value = readLine();
                return true;
            }
        }
        return readSlowly(tag, start, newline);
    }

    bool readSlowly(OdDxfTag& tag, const char* lineStart, const char* lineEnd);

    // The line from m_pos, its end (\n and any \r before it) removed.
    std::string_view readLine()
    {
        const char* const start = m_pos;
        const char* const newline = nextLineEnd();
        return takeLine(start, newline);
    }
    std::string_view takeLine(const char* start, const char* newline)
    {
        const char* stop = newline ? newline : m_end;
        m_pos = newline ? newline + 1 : m_end;
        ++m_line;
        while (stop > start && stop[-1] == '\r')   // a CR kept would be written back as a line end
            --stop;
        return std::string_view(start, size_t(stop - start));
    }

    // The end of the line that begins at m_pos; null when it is the text's last line
    // without one. The text is read in windows of 64 bytes whose line ends are found at
    // once as a mask of bits; each line takes the lowest, so the lines must be taken in
    // order, every one of them.
    const char* nextLineEnd()
    {
        while (m_lineEnds == 0) {
            if (m_windowEnd >= m_end)
                return nullptr;
            loadWindow(m_windowEnd);
        }
        const char* const newline = m_window + __builtin_ctzll(m_lineEnds);
        m_lineEnds &= m_lineEnds - 1;
        return newline;
    }
    void loadWindow(const char* window);

    const char* m_pos;
    const char* m_end;
    int m_line = 0;
    const OdDxfIn& m_errors;
    OdDxfTag m_peeked;
    bool m_hasPeeked = false;
    const char* m_window;                // the window whose line ends m_lineEnds marks
    const char* m_windowEnd;
    uint64_t m_lineEnds = 0;             // bit i: a '\n' at m_window[i] not yet taken
};
