#include "src/audit/CCVerificador.h"

#include "platform/host/FxMainWindow.h"
#include "src/db/DBConnection.h"
#include "src/module/Convention.h"
#include "src/settings/Messages.h"
#include "src/ui/CIProgress.h"

#include <cmath>

namespace {

constexpr int kCleanSummary = 209;
constexpr int kCountsSummary = 210;   // "%d" errors, then "%d" warnings
constexpr int kCancelled = 212;
constexpr int kDatabaseRulesSkipped = 271;

}  // namespace

CCVerificador::CCVerificador()
{
    for (const RuleDefinition& definition : RuleTable())
        m_rules.push_back(definition.create(definition, m_context));
}

CCVerificador::~CCVerificador() = default;

bool CCVerificador::Run()
{
    // Asked once: a database that cannot be reached gives one finding, not one per
    // component, wire and cable that could not be looked up.
    m_databaseReachable = CDBConnection::Instance().Reachable();
    m_context.setDatabaseReachable(m_databaseReachable);
    if (!m_databaseReachable)
        reportDatabaseRulesSkipped();

    const float ruleCount = static_cast<float>(m_rules.size());
    m_progress = std::make_unique<CIProgress>(true);
    m_progress->Show();

    float step = 1.0f;
    for (const std::unique_ptr<CCRegra>& rule : m_rules) {
        if (m_progress->cancelled) {
            m_cancelled = true;
            break;
        }
        m_progress->SetProgress(static_cast<int>(std::floor(step / ruleCount * 100.0f)), static_cast<int>(step),
                                static_cast<int>(ruleCount));
        step += 1.0f;
        if (m_databaseReachable || !rule->NeedsDatabase())
            RunRule(*rule);
        if (m_databaseReachable && CDBConnection::Instance().UnreachableInCommand()) {
            // Gone during the check: the rules that need it stop, and it is said once.
            m_databaseReachable = false;
            m_context.setDatabaseReachable(false);
            reportDatabaseRulesSkipped();
        }
    }
    m_progress->Close();

    host::ReportCheckEnded({m_cancelled, m_databaseReachable});

    PrintText(QStringLiteral("\n"));
    if (m_errors.isEmpty() && m_warnings.isEmpty() && !m_cancelled) {
        PrintText(u'\n' + UtilMessage(kCleanSummary) + u'\n');
        return true;
    }
    if (!m_errors.isEmpty() || !m_warnings.isEmpty()) {
        PrintText(QStringLiteral("\n"));
        // 210 is our own catalogue's format with two integer placeholders, errors first.
        const QString summary = UtilMessage(kCountsSummary);
        if (CFxFunctionServices* services = ActiveFunctionServices())
            services->print(reinterpret_cast<const char16_t*>(summary.utf16()), static_cast<int>(m_errors.size()),
                            static_cast<int>(m_warnings.size()));
        PrintText(QStringLiteral("\n"));
    }
    if (m_cancelled) {
        // A cancelled check found what it found so far: never "no problems".
        PrintText(UtilMessage(kCancelled) + u'\n');
        if (CFxMainWindow* window = GetFxMainWindow())
            window->CommandNotice(QStringLiteral("check cancelled"));
    }
    return !m_cancelled && m_errors.isEmpty();
}

void CCVerificador::reportDatabaseRulesSkipped()
{
    m_errors << UtilMessage(kErrorLabel) + QStringLiteral(", ") + UtilMessage(kDatabaseRulesSkipped);
    PrintText(u'\n' + m_errors.last());
    // A finding of the run, not of a rule: no code, no key, no object.
    host::ReportCheckFinding({0, QString(), true, m_errors.last(), {}, std::nullopt});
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
