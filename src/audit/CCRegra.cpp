#include "src/audit/CCRegra.h"

#include "src/audit/RunContext.h"
#include "src/db/DBConnection.h"
#include "src/module/Convention.h"

namespace {

constexpr int kPageText = 232;

}  // namespace

CCRegra::CCRegra(const RuleDefinition& definition, RunContext& context) : m_definition(definition), m_context(context) {}

CCRegra::~CCRegra() = default;

QString CCRegra::Severity()
{
    try {
        return GetVariableText(m_definition.key, QString());
    } catch (...) {
        return QString();
    }
}

int32_t CCRegra::Code()
{
    return m_definition.code;
}

bool CCRegra::NeedsDatabase() const
{
    return m_definition.needsDatabase;
}

void CCRegra::Run()
{
    if (Severity() != kSeverityIgnore)
        Check();
}

QString CCRegra::lineStart(int message, const QString& severity)
{
    const QString label = m_context.message(severity == kSeverityError ? kErrorLabel : kWarningLabel);
    return label + u'#' + QString::number(Code()) + QStringLiteral(", ") + m_context.message(message);
}

void CCRegra::Report(int message, const QString& subject, const QString& severity, const FindingTarget& target)
{
    const QStringList pieces = subject.split(u'#', Qt::SkipEmptyParts);
    QString local, page, position = subject;
    if (pieces.size() == 3) {
        local = pieces[0];
        page = pieces[1];
        position = pieces[2];
    }
    QString pageText = m_context.message(kPageText);
    pageText.replace(QStringLiteral("%pag"), page);
    std::optional<host::FindingPlace> place;
    if (target.position)
        place = host::FindingPlace{local, page, target.position->x, target.position->y};
    append(lineStart(message, severity) + QStringLiteral(", Local: ") + local + QStringLiteral(" -> ") + pageText
               + QStringLiteral(" -> ") + position,
           target, place);
}

void CCRegra::ReportValue(int message, const QString& severity, const QString& value, const FindingTarget& target)
{
    // One pass over the line, so a "%s" inside value is not replaced again.
    QString line = lineStart(message, severity);
    line.replace(QStringLiteral("%s"), value);
    append(line, target, std::nullopt);
}

QString CCRegra::LastFinding() const
{
    return m_findings.isEmpty() ? QString() : m_findings.last();
}

void CCRegra::append(const QString& line, const FindingTarget& target, std::optional<host::FindingPlace> place)
{
    // A database that went away during the check answers every lookup with
    // nothing; what a rule concludes from that is no finding.
    if (NeedsDatabase() && CDBConnection::Instance().UnreachableInCommand())
        return;
    m_findings.append(line);
    m_records.push_back({Code(), m_definition.key, false, line, target.handles, std::move(place)});
    // Drawing and catalogue texts in the line may hold "%": print it as text.
    PrintText(u'\n' + LastFinding());
}
