// Components and accessories that the catalogue no longer holds.
#include "src/audit/RuleDrawing.h"
#include "src/audit/RunContext.h"
#include "src/audit/Rules.h"
#include "src/model/BlockNameClasses.h"
#include "src/model/CatalogueIdentity.h"
#include "src/model/DrawingAccess.h"
#include "src/model/DrawingNames.h"

void CCRegraCompExcluidoBD::Check()
{
    OdDbDatabase* database = RuleDatabase();
    if (!database)
        return;
    // Every model-space block reference is visited, whatever its block name, and filtering happens
    // inside.
    context().drawing().forEachModelSpaceBlockReference(*database, [&](const OdDbBlockReferencePtr& reference) {
        const std::span<const OdDbTypedValue> electricalData = reference->xDataItems(vx::app::kVx);
        // Control blocks are skipped before their identity is read.
        if (vx::IsControlBlockName(vx::BlockDefinitionName(*reference)))
            return;
        // References without a text at vx item 1 have no catalogue identity and are not checked.
        const std::optional<QString> identityText = vx::XDataString(electricalData, 1);
        if (!identityText)
            return;
        // The identity text is split into a key and a standard for the lookup.
        const vx::CatalogueIdentity identity = vx::SplitIdentity(*identityText);
        // A component missing from the catalogue is reported under its relation text.
        if (!context().componentExists(identity.key, identity.standard))
            ReportValue(definition().message, Severity(), RelationText(*reference), TargetOf(reference->objectId()));
    });
}

void CCRegraAcessExcluidoBD::Check()
{
    OdDbDatabase* database = RuleDatabase();
    if (!database)
        return;
    context().drawing().forEachModelSpaceBlockReference(*database, [&](const OdDbBlockReferencePtr& reference) {
        // Only the first accessory pair: standard key, then catalogue key.
        const std::span<const OdDbTypedValue> accessories = reference->xDataItems(vx::app::kVincAditivo);
        // Standard comes from accessory item 1 and key from item 2. Both must be strings, or the
        // reference is skipped.
        const std::optional<QString> standard = vx::XDataString(accessories, 1);
        const std::optional<QString> key = vx::XDataString(accessories, 2);
        if (!standard || !key)
            return;
        // The accessory uses the same lookup as components, with the key first and the standard
        // second.
        if (!context().componentExists(*key, *standard))
            ReportValue(definition().message, Severity(), RelationText(*reference), TargetOf(reference->objectId()));
    });
}
