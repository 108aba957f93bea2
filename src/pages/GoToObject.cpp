#include "src/pages/GoToObject.h"

#include "platform/host/ProjectPages.h"
#include "platform/host/Selection.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbCircle.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEllipse.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbPolyline.h"
#include "platform/oda/OdDbText.h"
#include "src/maintenance/LayerCommands.h"
#include "src/model/DrawingAccess.h"
#include "src/model/DrawingNames.h"
#include "src/module/Convention.h"
#include "src/pages/CurrentPage.h"

#include <algorithm>
#include <cmath>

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
    const auto add = [&](const OdGePoint3d& p) { extents.addPoint(placement.apply(p)); };
    const double scale = std::max(std::abs(placement.scale.sx), std::abs(placement.scale.sy));
    const auto addAround = [&](const OdGePoint3d& centre, double radius) {
        const OdGePoint3d c = placement.apply(centre);
        const double r = radius * scale;
        extents.addPoint({c.x - r, c.y - r, c.z});
        extents.addPoint({c.x + r, c.y + r, c.z});
    };

    if (const auto* reference = dynamic_cast<const OdDbBlockReference*>(&entity))
        return addBlockExtents(*reference, placement, extents);
    if (const auto* polyline = dynamic_cast<const OdDbPolyline*>(&entity)) {
        for (unsigned i = 0; i < polyline->numVerts(); ++i)
            add(polyline->getPointAt(i));
        return polyline->numVerts() > 0;
    }
    if (const auto* line = dynamic_cast<const OdDbLine*>(&entity)) {
        add(line->startPoint());
        add(line->endPoint());
        return true;
    }
    if (const auto* circle = dynamic_cast<const OdDbCircle*>(&entity)) {
        addAround(circle->center(), circle->radius());
        return true;
    }
    if (const auto* ellipse = dynamic_cast<const OdDbEllipse*>(&entity)) {
        addAround(ellipse->center(), ellipse->majorAxis().length());
        return true;
    }
    if (const auto* text = dynamic_cast<const OdDbText*>(&entity)) {
        OdGePoint3d corners[4];
        text->getBoundingPoints(corners);
        for (const OdGePoint3d& corner : corners)
            add(corner);
        return true;
    }
    return false;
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
