/*
 * Replaces the block references of one model-space layer by the entities of their blocks. Each
 * reference is checked in turn for a locked layer, uneven x and y scale and an explode that fails,
 * and its handle goes into the matching list of the outcome when one applies. Otherwise its
 * pieces, with plain texts for the attributes it showed, are appended to model space and the
 * reference is erased.
 */
#include "src/maintenance/ExplodeBlockLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "src/model/PlainText.h"

namespace vx {

namespace {

bool isOnLockedLayer(const OdDbEntity& entity)
{
    const OdDbObjectId layer = entity.layerId();
    // An entity whose layer id is not valid counts as unlocked.
    return layer.isValid() && layer.openObjectAs<OdDbLayerTableRecord>()->isLocked();
}

bool isUniformlyScaled(const OdDbBlockReference& reference)
{
    const OdGeScale3d scale = reference.scaleFactors();
    // Signs are ignored, so a mirrored reference with sx -2 and sy 2 counts as uniform; the
    // allowed difference grows with the larger scale, about 1e-9 for scales near 1.
    return std::abs(std::abs(scale.sx) - std::abs(scale.sy)) <= 1e-9 * std::max(std::abs(scale.sx), std::abs(scale.sy));
}

// What was drawn in the block's colour keeps showing the reference's.
void takeColourByBlock(OdDbEntity& piece, const OdDbBlockReference& reference)
{
    // Only a piece whose colour index is by-block and whose true colour value is negative takes
    // the reference's index and true colour.
    if (piece.colorIndex() != OdDbEntity::kColorByBlock || piece.trueColor() >= 0)
        return;
    piece.setColorIndex(reference.colorIndex());
    piece.setTrueColor(reference.trueColor());
}

// The reference's pieces, or false when its block holds something that cannot be placed.
bool piecesOf(const OdDbBlockReference& reference, std::vector<OdDbEntityPtr>& pieces)
{
    std::vector<OdDbEntityPtr> parts;
    if (!reference.explode(parts))
        return false;
    for (const OdDbEntityPtr& part : parts) {
        // Attribute definitions are never kept as they are: only a visible constant one with text
        // becomes a plain text.
        if (const auto definition = part.cast<OdDbAttributeDefinition>()) {
            if (definition->isConstant() && !definition->isInvisible() && !definition->textString().isEmpty())
                pieces.push_back(PlainTextLike(*definition, definition->textString()));
            continue;
        }
        pieces.push_back(part);
    }
    // The reference's own attributes become plain texts only when shown and not empty.
    for (const OdDbObjectId& id : reference.attributeIds()) {
        const auto attribute = id.openObjectAs<OdDbAttribute>();
        if (!attribute->isInvisible() && attribute->isVisible() && !attribute->textString().isEmpty())
            pieces.push_back(PlainTextLike(*attribute, attribute->textString()));
    }
    for (const OdDbEntityPtr& piece : pieces)
        takeColourByBlock(*piece, reference);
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
        const QString handle = reference->handle().ascii();
        if (isOnLockedLayer(*reference)) {
            outcome.onLockedLayer << handle;
            continue;
        }
        if (!isUniformlyScaled(*reference)) {
            outcome.notUniform << handle;
            continue;
        }
        std::vector<OdDbEntityPtr> pieces;
        if (!piecesOf(*reference, pieces)) {
            outcome.notPlaceable << handle;
            continue;
        }
        // Model space is opened for writing only once a reference is actually replaced.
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
