#pragma once
// What an audit found and fixed, with its report lines.
#include <QString>
#include <QStringList>

class OdDbAuditInfo {
public:
    bool fixErrors() const { return m_fix; }
    void setFixErrors(bool fix) { m_fix = fix; }
    int numErrors() const { return m_errors; }
    int numFixes() const { return m_fixes; }
    const QStringList& reportLines() const { return m_lines; }

    // Records one error: what was found and, when fixing, what was done about it.
    void errorsFound(const QString& what, const QString& fix)
    {
        ++m_errors;
        if (m_fix) {
            ++m_fixes;
            m_lines << QStringLiteral("%1: %2").arg(what, fix);
        } else {
            m_lines << QStringLiteral("%1: not fixed").arg(what);
        }
    }

private:
    bool m_fix = false;
    int m_errors = 0;
    int m_fixes = 0;
    QStringList m_lines;
};
