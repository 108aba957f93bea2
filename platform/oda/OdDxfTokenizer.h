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
        OdDxfTag tag;
        while (read(tag)) {
            if (tag.code == 0) {
                m_peeked = tag;
                m_hasPeeked = true;
                return;
            }
            tags.push_back(tag);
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

private:
    // inlined into the loops above: a call per tag costs more than reading most tags
    [[gnu::always_inline]] bool read(OdDxfTag& tag)
    {
        // Most group code lines are a few right-aligned digits. When the line ends within
        // the next eight bytes they are read here, the loops stopping at the line end;
        // anything else (signs, tabs, blank lines, the last bytes of the text) takes the
        // general way.
        if (m_end - m_pos >= 8) {
            const char* const newline = newlineInWord(m_pos);
            if (newline && newline + 1 < m_end) {
                const char* p = m_pos;
                while (*p == ' ')
                    ++p;
                const char* const digits = p;
                unsigned code = 0;
                while (unsigned(*p - '0') < 10)
                    code = code * 10 + unsigned(*p++ - '0');
                if (*p == '\r')
                    ++p;
                if (p == newline && p > digits && p - digits <= 5) {
                    m_pos = newline + 1;
                    tag.line = ++m_line;
                    tag.code = int(code);
                    tag.value = readLine();
                    return true;
                }
            }
        }
        return readSlowly(tag);
    }

    bool readSlowly(OdDxfTag& tag);

    std::string_view readLine()
    {
        const char* const start = m_pos;
        const char* newline = findNewline(start);
        const char* stop = newline ? newline : m_end;
        m_pos = newline ? newline + 1 : m_end;
        ++m_line;
        if (stop > start && stop[-1] == '\r')
            --stop;
        return std::string_view(start, size_t(stop - start));
    }

    // The first line end among the eight bytes at p (which must all be text); null when none.
    static const char* newlineInWord(const char* p)
    {
        constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const uint64_t x = word ^ (ones * '\n');
        const uint64_t found = (x - ones) & ~x & highs;   // the lowest marked byte is the first '\n'
        return found ? p + __builtin_ctzll(found) / 8 : nullptr;
    }

    // Most values are short: a word at a time (never beyond the text) before a library
    // search takes over for long ones.
    const char* findNewline(const char* p) const
    {
        for (int round = 0; round < 4 && m_end - p >= 8; ++round, p += 8)
            if (const char* newline = newlineInWord(p))
                return newline;
        return static_cast<const char*>(std::memchr(p, '\n', size_t(m_end - p)));
    }

    const char* m_pos;
    const char* m_end;
    int m_line = 0;
    const OdDxfIn& m_errors;
    OdDxfTag m_peeked;
    bool m_hasPeeked = false;
};
