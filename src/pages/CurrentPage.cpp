#include "src/pages/CurrentPage.h"

#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "src/maintenance/LayerCommands.h"
#include "src/maintenance/LayerExport.h"
#include "src/model/DrawingNames.h"

namespace vx {

namespace {

const QString kLayerZero = QStringLiteral("0");

// Cover and index pages show no title block.
bool isCoverOrIndexPage(const OdDbLayerTableRecord& layer)
{
    return layer.hasXData(app::kVxCapa) || layer.hasXData(app::kVxIndice);
}

}  // namespace

bool SetCurrentPage(OdDbDatabase& database, const QString& layer)
{
    if (layer == kLayerZero)
        return false;
    const auto layers = database.getLayerTableId().openObjectAs<OdDbLayerTable>();
    const OdDbObjectId layerId = layers->getAt(layer);
    if (layerId.isNull())
        return false;
    const QString base = PageBaseLayer(layer);

    MakeLayerCurrent(database, kLayerZero);
    FreezeLayersExcept(database, kLayerZero);
    ThawLayer(database, layer);
    ThawLayer(database, base + QStringLiteral("$DE"));
    ThawLayer(database, base + QStringLiteral("$FORMATO"));
    if (!isCoverOrIndexPage(*layerId.openObjectAs<OdDbLayerTableRecord>()))
        ThawLayer(database, base + QStringLiteral("$SELO"));
    MakeLayerCurrent(database, layer);
    return database.getClayer() == layerId;
}

}  // namespace vx
