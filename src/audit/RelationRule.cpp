// CCRegraSemRel: electrical objects without a relation.
#include "src/audit/FindingSubject.h"
#include "src/audit/RuleDrawing.h"
#include "src/audit/Rules.h"
#include "src/model/BlockNameClasses.h"
#include "src/model/DrawingNames.h"

void CCRegraSemRel::Check()
{
    // Without a current drawing the rule reports nothing.
    OdDbDatabase* database = RuleDatabase();
    if (!database)
        return;
    ForEachModelSpaceReference(
        *database, vx::IsComponentBlockName,
        [&](const OdDbBlockReferencePtr& reference) {
            // Only references that carry XData under vx::app::kVx are checked.
            if (!reference->hasXData(vx::app::kVx))
                return;
            const auto relation = vx::FindRoleAttribute(*reference, vx::TagRole::Relation);
            // A Relation attribute with empty text gives the first message. A missing Relation
            // attribute on an electrical object gives the second message. A non-empty relation
            // gives no finding.
            if (relation && relation->text.isEmpty())
                Report(definition().message, FindingSubject(*reference, context()), Severity(), TargetAt(*reference));
            else if (!relation && HasElectricalMarks(*reference))
                Report(definition().secondMessage, FindingSubject(*reference, context()), Severity(), TargetAt(*reference));
        });
}
