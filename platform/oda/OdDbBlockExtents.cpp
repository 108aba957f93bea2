/*
 * Computes bounding boxes of entities and descends into block references. addEntity sends a
 * reference to addReference, which asks partsOf for the boxes of the referenced definition, maps
 * their corners through the reference's placement and adds the visible attributes. partsOf lets
 * the nesting walker measure each definition not yet measured, innermost first, and caches the
 * result by block id. Because of that order, measure, which calls addEntity for the definition's
 * own entities, finds the inner definitions already cached.
 */
#include "platform/oda/OdDbBlockExtents.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"

bool OdDbBlockExtents::addEntity(const OdDbEntity& entity, OdGeExtents3d& extents)
{
    if (const auto* reference = dynamic_cast<const OdDbBlockReference*>(&entity))
        return addReference(*reference, extents);
    return entity.getGeomExtents(extents);
}

bool OdDbBlockExtents::addReference(const OdDbBlockReference& reference, OdGeExtents3d& extents)
{
    OdGeExtents3d own;
    const OdGePlacement where = reference.placement();
    // An empty list comes back for a block that is missing, erased or still pending in a cycle, so
    // such a reference adds only its attributes.
    for (const OdGeExtents3d& part : partsOf(reference.blockTableRecord())) {
        const OdGePoint3d corners[4] = {part.minPoint, {part.maxPoint.x, part.minPoint.y, part.minPoint.z},
                                        {part.minPoint.x, part.maxPoint.y, part.maxPoint.z}, part.maxPoint};
        for (const auto& corner : corners)
            own.addPoint(where.apply(corner));
    }
    // Attributes are added without the placement, because transformBy moves them together with the
    // reference and so they already lie where they are drawn.
    for (const auto& id : reference.attributeIds()) {
        auto* attribute = static_cast<OdDbAttribute*>(id.stub()->object);
        if (!attribute->isInvisible())
            attribute->getGeomExtents(own);
    }
    extents.addExt(own);
    return own.isValidExtents();
}

const std::vector<OdGeExtents3d>& OdDbBlockExtents::partsOf(OdDbObjectId block)
{
    static const std::vector<OdGeExtents3d> none;
    m_nesting.visitInnermostFirst(block, [&](const OdDbBlockTableRecord& definition) {
        m_parts.emplace(definition.objectId(), measure(definition));
    });
    const auto found = m_parts.find(block);
    return found == m_parts.end() ? none : found->second;
}

// Every block the definition's references place has been measured before it, except
// one whose measuring is pending: that reference closes a cycle and adds nothing.
std::vector<OdGeExtents3d> OdDbBlockExtents::measure(const OdDbBlockTableRecord& block)
{
    std::vector<OdGeExtents3d> parts;
    for (const auto& id : block.entityIds()) {
        auto* entity = static_cast<OdDbEntity*>(id.stub()->object);
        if (dynamic_cast<OdDbAttributeDefinition*>(entity))
            continue;
        OdGeExtents3d part;
        if (addEntity(*entity, part))
            parts.push_back(part);
    }
    return parts;
}
