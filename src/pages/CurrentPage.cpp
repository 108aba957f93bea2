/*
 * Makes a page current in a fixed order: reset to layer 0, freeze every other layer, thaw the
 * page's layers, then make the requested layer current.
 */
#include "src/pages/CurrentPage.h"

#include "platform/host/ProjectPages.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "src/maintenance/LayerCommands.h"
#include "src/model/DrawingNames.h"

namespace vx {

bool SetCurrentPage(OdDbDatabase& database, const QString& layer)
{
    const QStringList shown = host::CurrentPageLayers(database, layer);
    if (shown.isEmpty())
        return false;
    // Looked up before any change, so the result can be checked against the current layer at the
    // end.
    const OdDbObjectId layerId = database.getLayerTableId().openObjectAs<OdDbLayerTable>()->getAt(layer);

    MakeLayerCurrent(database, kLayerZero);
    FreezeLayersExcept(database, kLayerZero);
    for (const QString& name : shown)
        ThawLayer(database, name);
    MakeLayerCurrent(database, layer);
    return database.getClayer() == layerId;
}

}  // namespace vx
