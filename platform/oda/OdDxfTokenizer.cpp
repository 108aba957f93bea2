#include "platform/oda/OdDxfTokenizer.h"
#include <cstring>

bool OdDxfTokenizer::readSlowly(OdDxfTag& tag)
{
    // blank lines between tags (some writers end files with them) are skipped
    std::string_view codeLine;
    do {
        if (m_pos >= m_end)
            return false;
        codeLine = readLine();
        while (!codeLine.empty() && (codeLine.front() == ' ' || codeLine.front() == '\t'))
            codeLine.remove_prefix(1);
        while (!codeLine.empty() && (codeLine.back() == ' ' || codeLine.back() == '\t'))
            codeLine.remove_suffix(1);
    } while (codeLine.empty());
    tag.line = m_line;
    int code = 0;
    bool negative = false;
    size_t i = 0;
    if (codeLine[0] == '-') {
        negative = true;
        i = 1;
    }
    if (i == codeLine.size() || codeLine.size() - i > 5)
        m_errors.fail(m_line, QStringLiteral("bad group code \"%1\"").arg(QString::fromUtf8(codeLine.data(), qsizetype(codeLine.size()))));
    for (; i < codeLine.size(); ++i) {
        const char c = codeLine[i];
        if (c < '0' || c > '9')
            m_errors.fail(m_line, QStringLiteral("bad group code \"%1\"").arg(QString::fromUtf8(codeLine.data(), qsizetype(codeLine.size()))));
        code = code * 10 + (c - '0');
    }
    tag.code = negative ? -code : code;
    if (m_pos >= m_end)
        m_errors.fail(m_line, QStringLiteral("group code %1 has no value (file truncated)").arg(tag.code));
    tag.value = readLine();
    return true;
}
