// The terminal rules: terminals without number or strip attribute, with an
// empty number, and numbers used twice. Terminals are the model-space references
// of block definitions whose name begins with "BORNE", read once per run.
#include "src/audit/FindingSubject.h"
#include "src/audit/RuleDrawing.h"
#include "src/audit/Rules.h"
#include "src/audit/RunContext.h"

namespace {

void forEachTerminal(RunContext& context, const std::function<void(const Terminal&)>& visit)
{
    if (OdDbDatabase* database = RuleDatabase())
        context.drawing().forEachTerminal(*database, visit);
}

QString subjectOf(const Terminal& terminal, RunContext& context)
{
    return FindingSubject(*terminal.id.openObjectAs<OdDbBlockReference>(), context);
}

}  // namespace

void CCRegraBrnSemAttNum::Check()
{
    forEachTerminal(context(), [&](const Terminal& terminal) {
        if (!terminal.number && terminal.electrical)
            Report(definition().message, subjectOf(terminal, context()), Severity());
    });
}

void CCRegraBrnSemAttRegua::Check()
{
    forEachTerminal(context(), [&](const Terminal& terminal) {
        if (!terminal.hasStrip && terminal.electrical)
            Report(definition().message, subjectOf(terminal, context()), Severity());
    });
}

void CCRegraBrnAttVazio::Check()
{
    forEachTerminal(context(), [&](const Terminal& terminal) {
        if (terminal.number && terminal.number->isEmpty())
            Report(definition().message, subjectOf(terminal, context()), Severity());
    });
}

void CCRegraBrnNumDupli::Check()
{
    // Numbers are compared across all terminal definitions and strips.
    forEachTerminal(context(), [&](const Terminal& terminal) {
        if (!terminal.number || terminal.number->isEmpty())
            return;
        if (m_seenNumbers.contains(*terminal.number))
            Report(definition().message, subjectOf(terminal, context()), Severity());
        else
            m_seenNumbers.insert(*terminal.number);
    });
}
