#pragma once
// Base of every consistency rule: its severity, its code, its check, and the one
// way all rules report a finding (a line printed at once and kept in order).
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/host/CheckReport.h"
#include "src/audit/FindingTarget.h"
#include "src/audit/RuleTable.h"

// The messages a finding's line starts with, by its severity.
inline constexpr int kWarningLabel = 213;
inline constexpr int kErrorLabel = 214;

class RunContext;

inline const QString kSeverityIgnore = QStringLiteral("IGNORAR");
inline const QString kSeverityError = QStringLiteral("ERRO");

class CCRegra {
public:
    CCRegra(const RuleDefinition& definition, RunContext& context);
    virtual ~CCRegra();
    CCRegra(const CCRegra&) = delete;
    CCRegra& operator=(const CCRegra&) = delete;

    // The text of the interpreter variable named by the rule's key; empty when it
    // is unset, not a text, or cannot be read.
    virtual QString Severity();
    virtual int32_t Code();
    virtual void Check() = 0;

    // Checks unless the severity is "IGNORAR".
    void Run();
    // The rule reads the project database (catalogue, wires, cables).
    bool NeedsDatabase() const;

    // A finding located by a subject "local#page#position" (see FindingSubject),
    // about the objects of the target.
    void Report(int message, const QString& subject, const QString& severity, const FindingTarget& target);
    // A finding whose message has its "%s" replaced by value.
    void ReportValue(int message, const QString& severity, const QString& value, const FindingTarget& target);
    QString LastFinding() const;
    const QStringList& Findings() const { return m_findings; }
    // One record per finding line, in the same order; filed as neither error nor
    // warning until the checker files them.
    const std::vector<host::CheckFinding>& FindingRecords() const { return m_records; }

protected:
    const RuleDefinition& definition() const { return m_definition; }
    RunContext& context() { return m_context; }

private:
    QString lineStart(int message, const QString& severity);
    void append(const QString& line, const FindingTarget& target, std::optional<host::FindingPlace> place);

    const RuleDefinition& m_definition;
    RunContext& m_context;
    QStringList m_findings;
    std::vector<host::CheckFinding> m_records;
};
