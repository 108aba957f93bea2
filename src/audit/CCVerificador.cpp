#include "src/audit/CCVerificador.h"

#include "src/db/DBConnection.h"
#include "src/module/Convention.h"
#include "src/settings/Messages.h"
#include "src/ui/CIProgress.h"

#include <cmath>

namespace {

constexpr int kCleanSummary = 209;
constexpr int kCountsSummary = 210;   // "%d" errors, then "%d" warnings

}  // namespace

CCVerificador::CCVerificador()
{
    for (const RuleDefinition& definition : RuleTable())
        m_rules.push_back(definition.create(definition, m_context));
}

CCVerificador::~CCVerificador() = default;

bool CCVerificador::Run()
{
    const float ruleCount = static_cast<float>(m_rules.size());
    m_progress = std::make_unique<CIProgress>(true);
    m_progress->Show();

    float step = 1.0f;
    for (const std::unique_ptr<CCRegra>& rule : m_rules) {
        if (m_progress->cancelled)
            break;
        m_progress->SetProgress(static_cast<int>(std::floor(step / ruleCount * 100.0f)), static_cast<int>(step),
                                static_cast<int>(ruleCount));
        step += 1.0f;
        RunRule(*rule);
    }
    m_progress->Close();

    host::ReportCheckEnded({m_progress->cancelled, databaseReachable()});

    PrintText(QStringLiteral("\n"));
    if (m_errors.isEmpty() && m_warnings.isEmpty()) {
        PrintText(u'\n' + UtilMessage(kCleanSummary) + u'\n');
        return true;
    }
    const qsizetype warningCount = m_warnings.size();
    const qsizetype errorCount = m_errors.size();
    PrintText(QStringLiteral("\n"));
    // 210 is our own catalogue's format with two integer placeholders, errors first.
    const QString summary = UtilMessage(kCountsSummary);
    if (CFxFunctionServices* services = ActiveFunctionServices())
        services->print(reinterpret_cast<const char16_t*>(summary.utf16()), static_cast<int>(errorCount),
                        static_cast<int>(warningCount));
    PrintText(QStringLiteral("\n"));
    return !m_progress->cancelled && errorCount == 0;
}

bool CCVerificador::databaseReachable()
{
    // The rules ask the catalogue through the one connection; when none is held
    // after the run, the database could not be opened for them.
    CDBConnection& connection = CDBConnection::Instance();
    return connection.Connection() || connection.Connect();
}

void CCVerificador::RunRule(CCRegra& rule)
{
    if (rule.Severity() == kSeverityIgnore)
        return;
    rule.Run();
    const bool error = rule.Severity() == kSeverityError;
    (error ? m_errors : m_warnings).append(rule.Findings());
    for (host::CheckFinding record : rule.FindingRecords()) {
        record.error = error;
        host::ReportCheckFinding(record);
    }
}
