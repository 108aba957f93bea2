// (vxCopiarEspecial): copies the selected objects as plain geometry and lets
// the user place the copy with the host's copy command.
#include "src/lists/SpecialCopy.h"

#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdError.h"
#include "src/model/PlainText.h"
#include "src/pages/GoToObject.h"

#include <vector>

namespace vx {

namespace {

// An attribute's state, read from the reference before it is exploded, so that each
// attribute-definition part can be matched to it by tag.
struct ShownAttribute {
    QString tag;
    QString value;
    bool invisible = false;
};

std::vector<ShownAttribute> attributesOf(const OdDbBlockReference& reference)
{
    std::vector<ShownAttribute> attributes;
    for (const OdDbObjectId& id : reference.attributeIds()) {
        const auto attribute = id.openObjectAs<OdDbAttribute>();
        // Values are trimmed, so a value of spaces only counts as empty and is left out below.
        attributes.push_back({attribute->tag(), attribute->textString().trimmed(), attribute->isInvisible()});
    }
    return attributes;
}

void takeExploded(const OdDbBlockReference& reference, std::vector<OdDbEntityPtr>& taken)
{
    const std::vector<ShownAttribute> attributes = attributesOf(reference);
    std::vector<OdDbEntityPtr> parts;
    if (!reference.explode(parts))
        return;
    for (const OdDbEntityPtr& part : parts) {
        const auto definition = part.cast<OdDbAttributeDefinition>();
        if (!definition) {
            taken.push_back(part);
            continue;
        }
        // The first attribute with the definition's tag decides; a definition with no such
        // attribute, or whose attribute is invisible or empty, leaves no part.
        for (const ShownAttribute& attribute : attributes) {
            if (attribute.tag != definition->tag())
                continue;
            if (!attribute.invisible && !attribute.value.isEmpty())
                taken.push_back(PlainTextLike(*definition, attribute.value));
            break;
        }
    }
}

void stripXData(OdDbEntity& entity)
{
    for (const QString& application : entity.xDataApps())
        entity.setXData({{1001, application}});
}

}  // namespace

OdDbObjectIdArray AppendPlainCopies(OdDbDatabase& database, const OdDbObjectIdArray& selection)
{
    std::vector<OdDbEntityPtr> taken;
    for (const OdDbObjectId& id : selection) {
        // Ids that do not open as entities are skipped and add no copy.
        const auto entity = id.tryOpenObjectAs<OdDbEntity>();
        if (!entity)
            continue;
        if (const auto reference = entity.cast<OdDbBlockReference>())
            takeExploded(*reference, taken);
        else
            taken.push_back(entity->clone());
    }
    OdDbObjectIdArray appended;
    auto modelSpace = database.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
    // All copies are collected first and only then appended, in selection order; the parts of an
    // exploded reference stay together in the order explode gave them.
    for (const OdDbEntityPtr& entity : taken)
        appended.push_back(modelSpace->appendOdDbEntity(entity));
    // Setting a list that holds only an application name removes that application's extended data,
    // so each copy ends with none.
    for (const OdDbEntityPtr& entity : taken)
        stripXData(*entity);
    return appended;
}

OdGePoint3d LowerLeftCorner(const OdDbObjectId& id)
{
    OdGeExtents3d extents;
    const auto entity = id.tryOpenObjectAs<OdDbEntity>();
    if (!entity || !PageObjectExtents(*entity, extents))
        return {};
    return {extents.minPoint.x, extents.minPoint.y, 0};
}

}  // namespace vx
