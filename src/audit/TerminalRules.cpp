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

// Reports a finding located at the terminal, about it and the other terminals given.
void reportAt(CCRegra& rule, int message, const Terminal& terminal, RunContext& context,
              const std::vector<OdDbObjectId>& others = {})
{
    const OdDbBlockReferencePtr reference = terminal.id.openObjectAs<OdDbBlockReference>();
    FindingTarget target = TargetAt(*reference);
    for (const OdDbObjectId& other : others)
        target.also(other);
    rule.Report(message, FindingSubject(*reference, context), rule.Severity(), target);
}

}  // namespace

void CCRegraBrnSemAttNum::Check()
{
    forEachTerminal(context(), [&](const Terminal& terminal) {
        if (!terminal.number && terminal.electrical)
            reportAt(*this, definition().message, terminal, context());
    });
}

void CCRegraBrnSemAttRegua::Check()
{
    forEachTerminal(context(), [&](const Terminal& terminal) {
        if (!terminal.hasStrip && terminal.electrical)
            reportAt(*this, definition().message, terminal, context());
    });
}

void CCRegraBrnAttVazio::Check()
{
    forEachTerminal(context(), [&](const Terminal& terminal) {
        if (terminal.number && terminal.number->isEmpty())
            reportAt(*this, definition().message, terminal, context());
    });
}

void CCRegraBrnNumDupli::Check()
{
    // Numbers are compared across all terminal definitions and strips.
    forEachTerminal(context(), [&](const Terminal& terminal) {
        if (!terminal.number || terminal.number->isEmpty())
            return;
        std::vector<OdDbObjectId>& withNumber = m_withNumber[*terminal.number];
        if (!withNumber.empty())
            reportAt(*this, definition().message, terminal, context(), withNumber);
        withNumber.push_back(terminal.id);
    });
}
