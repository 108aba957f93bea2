#include "src/maintenance/ExplodeBlockLayer.h"

#include <vector>

#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "src/model/PlainText.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"

namespace vx {

namespace {

// The reference's pieces, or false when its block holds something that cannot be placed.
bool piecesOf(const OdDbBlockReference& reference, std::vector<OdDbEntityPtr>& pieces)
{
    std::vector<OdDbEntityPtr> parts;
    if (!reference.explode(parts))
        return false;
    for (const OdDbEntityPtr& part : parts) {
        if (const auto definition = part.cast<OdDbAttributeDefinition>()) {
            if (definition->isConstant() && !definition->isInvisible() && !definition->textString().isEmpty())
                pieces.push_back(PlainTextLike(*definition, definition->textString()));
            continue;
        }
        pieces.push_back(part);
    }
    for (const OdDbObjectId& id : reference.attributeIds()) {
        const auto attribute = id.openObjectAs<OdDbAttribute>();
        if (!attribute->isInvisible() && attribute->isVisible() && !attribute->textString().isEmpty())
            pieces.push_back(PlainTextLike(*attribute, attribute->textString()));
    }
    return true;
}

}  // namespace

ExplodeOutcome ExplodeBlockLayer(OdDbDatabase& database, const QString& layer)
{
    ExplodeOutcome outcome;
    const auto modelSpace = database.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    // The list is taken before the pieces are appended, so they are not visited.
    for (const OdDbObjectId& id : modelSpace->entityIds()) {
        const auto reference = id.openObject().cast<OdDbBlockReference>();
        if (!reference || reference->layer().compare(layer, Qt::CaseInsensitive) != 0)
            continue;
        std::vector<OdDbEntityPtr> pieces;
        if (!piecesOf(*reference, pieces)) {
            ++outcome.kept;
            continue;
        }
        modelSpace->upgradeOpen();
        for (const OdDbEntityPtr& piece : pieces)
            modelSpace->appendOdDbEntity(piece);
        reference->upgradeOpen();
        reference->erase();   // its attributes go with it
        ++outcome.exploded;
    }
    return outcome;
}

}  // namespace vx

namespace vxfn {

// (vxExplodeBlockLayer layer): explodes the block references of model space on
// the layer. T when at least one reference was exploded; nil when the layer has
// none (or no drawing is open); a drawing error is printed and gives nil.
int vxExplodeBlockLayer()
{
    HandlerArguments arguments;
    if (arguments.count() != 1 || !arguments.isType(0, RTSTR))
        return arguments.invalid(QStringLiteral("vxExplodeBlockLayer"));
    CFxFunctionServices* services = arguments.services();
    if (!services)
        return RTERROR;
    bool exploded = false;
    try {
        if (OdDbDatabase* database = CurrentDatabase())
            exploded = vx::ExplodeBlockLayer(*database, arguments.textAt(0)).exploded > 0;
    } catch (const OdError& error) {
        PrintText(QStringLiteral("\n") + error.description() + QStringLiteral("\n"));
    } catch (const std::exception&) {
        // nil below
    }
    if (exploded)
        services->returnT();
    else
        services->returnNil();
    return RTNORM;
}

}  // namespace vxfn
