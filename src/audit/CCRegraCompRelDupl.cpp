// CCRegraCompRelDupl: two components with the same relation. Terminals,
// contacts, push buttons and control blocks legitimately share relations.
#include "src/audit/RuleDrawing.h"
#include "src/audit/Rules.h"
#include "src/model/BlockNameClasses.h"
#include "src/model/DrawingNames.h"

// Each qualifying reference is compared only with the references seen before it. So three
// references with the same relation give two findings: the second names the first, and the third
// names both.
void CCRegraCompRelDupl::Check()
{
    OdDbDatabase* database = RuleDatabase();
    if (!database)
        return;
    // The block filter drops contact block names and keeps component names, so contacts never
    // enter the relation map.
    ForEachModelSpaceReference(
        *database, [](const QString& name) { return vx::IsComponentBlockName(name) && !vx::IsContactBlockName(name); },
        [&](const OdDbBlockReferencePtr& reference) {
            const auto relation = vx::FindRoleAttribute(*reference, vx::TagRole::Relation);
            // Empty relation text is skipped, as are references without vx XData, so neither is
            // ever counted as a duplicate.
            if (!relation || !reference->hasXData(vx::app::kVx) || relation->text.isEmpty())
                return;
            // operator[] creates an empty list the first time a relation text is seen. That first
            // reference is recorded but not reported.
            std::vector<OdDbObjectId>& sharing = m_sharingRelation[relation->text];
            if (!sharing.empty()) {
                FindingTarget target = TargetOf(reference->objectId());
                for (const OdDbObjectId& earlier : sharing)
                    target.also(earlier);
                ReportValue(definition().message, Severity(), relation->text, target);
            }
            // The reference is appended after reporting, so it is never listed as sharing a
            // relation with itself.
            sharing.push_back(reference->objectId());
        });
}
