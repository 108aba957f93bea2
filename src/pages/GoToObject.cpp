#include "src/pages/GoToObject.h"

#include "platform/host/ProjectPages.h"
#include "platform/host/Selection.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "src/maintenance/LayerCommands.h"
#include "src/model/DrawingAccess.h"
#include "src/model/DrawingNames.h"
#include "src/module/Convention.h"
#include "src/pages/CurrentPage.h"


namespace vx {

namespace {

// Adds the entity's points as placement puts them (identity for model space).
bool addExtents(const OdDbEntity& entity, const OdGePlacement& placement, OdGeExtents3d& extents);

// The reference's own block is placed entity by entity; a reference inside it counts
// with the boxes of its block's entities, each block measured once. A drawing may
// nest blocks thousands deep, place one twice at every level, or let one hold itself.
bool addBlockExtents(const OdDbBlockReference& reference, const OdGePlacement& placement, OdGeExtents3d& extents)
{
    bool found = false;
    if (const auto block = reference.blockTableRecord().tryOpenObjectAs<OdDbBlockTableRecord>()) {
        const OdGePlacement inner = placement.compose(reference.placement());
        DefinitionBoxes boxes;
        for (const OdDbObjectId& id : block->entityIds()) {
            const auto entity = id.tryOpenObjectAs<OdDbEntity>();
            const auto nested = entity.cast<OdDbBlockReference>();
            if (!nested) {
                found |= entity && addExtents(*entity, inner, extents);
                continue;
            }
            std::optional<EntityBox> box;
            try {
                box = EntityExtents(*nested, true, &boxes);
            } catch (const OdError&) {
            }
            if (!box)
                continue;
            for (double x : {box->minX, box->maxX}) {
                for (double y : {box->minY, box->maxY})
                    extents.addPoint(inner.apply({x, y, 0}));
            }
            found = true;
        }
    }
    for (const OdDbObjectId& id : reference.attributeIds()) {
        if (const auto attribute = id.tryOpenObjectAs<OdDbEntity>())
            found |= addExtents(*attribute, placement, extents);
    }
    return found;
}

bool addExtents(const OdDbEntity& entity, const OdGePlacement& placement, OdGeExtents3d& extents)
{
    if (const auto* reference = dynamic_cast<const OdDbBlockReference*>(&entity))
        return addBlockExtents(*reference, placement, extents);
    return entity.addPlacedExtents(placement, extents);
}

// Step 2 of going to an object: the page its layer belongs to (the layer name
// up to its first "$", compared whole) is made current unless it is current
// already, and the object's own layer is thawed so that it shows.
void showPageOf(OdDbDatabase& database, const QString& layer)
{
    if (layer != kLayerZero) {
        const QString page = host::PageBaseLayer(layer);
        if (host::PageBaseLayer(CurrentLayerName(database)).compare(page, Qt::CaseInsensitive) != 0) {
            const bool hasBaseLayer = database.getLayerTableId().openObjectAs<OdDbLayerTable>()->has(page);
            SetCurrentPage(database, hasBaseLayer ? page : layer);
        }
    }
    ThawLayer(database, layer);
}

}  // namespace

bool PageObjectExtents(const OdDbEntity& entity, OdGeExtents3d& extents)
{
    OdGeExtents3d found;
    if (!addExtents(entity, OdGePlacement(), found) || !found.isValidExtents())
        return false;
    // a box without size (a point, an entity known by one point) frames nothing
    if (found.minPoint.x == found.maxPoint.x && found.minPoint.y == found.maxPoint.y)
        return false;
    extents = found;
    return true;
}

host::ViewWindow ViewAround(const OdGeExtents3d& extents, double factor)
{
    // The low side is pushed out by a tenth of the size already widened on the high side.
    const auto widen = [](double low, double high, double& newLow, double& newHigh) {
        newHigh = high + (high - low) * 0.1;
        newLow = low - (newHigh - low) * 0.1;
        if (newHigh - newLow < 1.0) {
            newLow -= 0.5;
            newHigh += 0.5;
        }
    };
    double minX, maxX, minY, maxY;
    widen(extents.minPoint.x, extents.maxPoint.x, minX, maxX);
    widen(extents.minPoint.y, extents.maxPoint.y, minY, maxY);
    host::ViewWindow view;
    view.centerX = (minX + maxX) / 2;
    view.centerY = (minY + maxY) / 2;
    view.width = (maxX - minX) * factor;
    view.height = (maxY - minY) * factor;
    return view;
}

void GoToObject(OdDbDatabase& database, const OdDbObjectId& id, double factor)
{
    const auto entity = id.isNull() ? OdDbEntityPtr() : id.tryOpenObjectAs<OdDbEntity>();
    if (entity) {
        showPageOf(database, entity->layer());
        InvokeFunctionVoid(QStringLiteral("setaPaginaCorrente"));
    }
    OdGeExtents3d extents;
    if (entity && PageObjectExtents(*entity, extents))
        host::SetActiveView(database, ViewAround(extents, factor));
    else
        host::ZoomExtents(database);
    if (entity)
        host::SetPickFirstSelection(database, {id});
}

}  // namespace vx
