/*
 * Reads DXF tags, each a group-code line followed by a value line. loadWindow marks where newlines
 * fall in up to 64 bytes as bits in m_lineEnds, using SSE2 compares when a full 64 bytes are
 * available. readSlowly trims and parses one code line, then reads the value line, using m_pos,
 * m_end and m_line shared with takeLine and readLine.
 */
#include "platform/oda/OdDxfTokenizer.h"
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void OdDxfTokenizer::loadWindow(const char* window)
{
    m_window = window;
    // Clamped so no byte at or past m_end is read; near the end the window holds fewer than 64
    // bytes.
    m_windowEnd = window + std::min<ptrdiff_t>(64, m_end - window);
    uint64_t lineEnds = 0;
    const char* p = window;
#if defined(__SSE2__)
    if (m_windowEnd - window == 64) {
        const __m128i newline = _mm_set1_epi8('\n');
        for (int part = 0; part < 4; ++part, p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // Each movemask yields 16 bits, one per byte; shifting by 16*part puts byte k at bit
            // k, so a newline at offset 37 sets bit 37.
            lineEnds |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline)))) << (16 * part);
        }
        m_lineEnds = lineEnds;
        return;
    }
#endif
    // Bits past a short window stay zero.
    for (; p < m_windowEnd; ++p)
        lineEnds |= uint64_t(*p == '\n') << (p - window);
    m_lineEnds = lineEnds;
}

bool OdDxfTokenizer::readSlowly(OdDxfTag& tag, const char* lineStart, const char* lineEnd)
{
    // blank lines between tags (some writers end files with them) are skipped
    std::string_view codeLine;
    if (lineStart >= m_end)
        return false;
    codeLine = takeLine(lineStart, lineEnd);
    while (true) {
        while (!codeLine.empty() && (codeLine.front() == ' ' || codeLine.front() == '\t'))
            codeLine.remove_prefix(1);
        while (!codeLine.empty() && (codeLine.back() == ' ' || codeLine.back() == '\t'))
            codeLine.remove_suffix(1);
        if (!codeLine.empty())
            break;
        if (m_pos >= m_end)
            return false;
        // A blank or whitespace-only code line is passed over and the next line is tried as the
        // code.
        codeLine = readLine();
    }
    tag.line = m_line;
    const auto badCode = [&] {
        m_errors.fail(m_line, QStringLiteral("bad group code \"%1\"").arg(odDxfQuoted(codeLine)));
    };
    int code = 0;
    bool negative = false;
    size_t i = 0;
    if (codeLine[0] == '-') {
        negative = true;
        i = 1;
    }
    // At most five digits keeps code below 100000, so the int cannot overflow; a lone "-" is
    // rejected.
    if (i == codeLine.size() || codeLine.size() - i > 5)
        badCode();
    for (; i < codeLine.size(); ++i) {
        const char c = codeLine[i];
        if (c < '0' || c > '9')
            badCode();
        code = code * 10 + (c - '0');
    }
    // For example " -5\t" trims to "-5" and gives code -5.
    tag.code = negative ? -code : code;
    // codes are kept in 16 bits: a larger one would be written back as another code
    if (tag.code < INT16_MIN || tag.code > INT16_MAX)
        badCode();
    if (m_pos >= m_end)
        m_errors.fail(m_line, QStringLiteral("group code %1 has no value (file truncated)").arg(tag.code));
    tag.value = readLine();
    return true;
}
