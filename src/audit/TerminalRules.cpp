// The terminal rules: terminals without number or strip attribute, with an
// empty number, and numbers used twice. Terminals are the references of block
// definitions whose name begins with "BORNE".
#include "src/audit/FindingSubject.h"
#include "src/audit/RuleDrawing.h"
#include "src/audit/Rules.h"
#include "src/model/DrawingNames.h"

namespace {

void forEachTerminal(const std::function<void(const OdDbBlockReferencePtr&)>& visit)
{
    OdDbDatabase* database = RuleDatabase();
    if (!database)
        return;
    ForEachModelSpaceReference(
        *database, [](const QString& name) { return vx::HasBlockPrefix(name, vx::block::kTerminalDefinition); },
        visit);
}

}  // namespace

void CCRegraBrnSemAttNum::Check()
{
    forEachTerminal([&](const OdDbBlockReferencePtr& terminal) {
        if (!vx::FindRoleAttribute(*terminal, vx::TagRole::Number) && HasElectricalMarks(*terminal))
            Report(definition().message, FindingSubject(*terminal, context()), Severity());
    });
}

void CCRegraBrnSemAttRegua::Check()
{
    forEachTerminal([&](const OdDbBlockReferencePtr& terminal) {
        if (!vx::FindRoleAttribute(*terminal, vx::TagRole::Strip) && HasElectricalMarks(*terminal))
            Report(definition().message, FindingSubject(*terminal, context()), Severity());
    });
}

void CCRegraBrnAttVazio::Check()
{
    forEachTerminal([&](const OdDbBlockReferencePtr& terminal) {
        const auto number = vx::FindRoleAttribute(*terminal, vx::TagRole::Number);
        if (number && number->text.isEmpty())
            Report(definition().message, FindingSubject(*terminal, context()), Severity());
    });
}

void CCRegraBrnNumDupli::Check()
{
    // Numbers are compared across all terminal definitions and strips.
    forEachTerminal([&](const OdDbBlockReferencePtr& terminal) {
        const auto number = vx::FindRoleAttribute(*terminal, vx::TagRole::Number);
        if (!number || number->text.isEmpty())
            return;
        if (m_seenNumbers.contains(number->text))
            Report(definition().message, FindingSubject(*terminal, context()), Severity());
        else
            m_seenNumbers.insert(number->text);
    });
}
