/*
 * Small operations on a drawing's layer table: clearing a layer's off, frozen and locked flags,
 * freezing all the others, and reading or setting the current layer. The single-layer operations
 * look the layer up through a shared helper and return false when the name is not in the table.
 */
#include "src/maintenance/LayerCommands.h"

#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"

namespace vx {

namespace {

OdDbLayerTableRecordPtr openLayer(const OdDbDatabase& database, const QString& name)
{
    const OdDbLayerTablePtr layers = database.getLayerTableId().openObjectAs<OdDbLayerTable>();
    const OdDbObjectId id = layers->getAt(name);
    // A null pointer here is how each of the single-layer operations learns that the layer does
    // not exist.
    return id.isNull() ? OdDbLayerTableRecordPtr() : id.openObjectAs<OdDbLayerTableRecord>();
}

}  // namespace

bool MakeLayerUsable(OdDbDatabase& database, const QString& name)
{
    const OdDbLayerTableRecordPtr layer = openLayer(database, name);
    if (!layer)
        return false;
    if (layer->isOff()) {
        layer->upgradeOpen();
        layer->setIsOff(false);
    }
    if (layer->isFrozen()) {
        layer->upgradeOpen();
        layer->setIsFrozen(false);
    }
    if (layer->isLocked()) {
        layer->upgradeOpen();
        layer->setIsLocked(false);
    }
    // The layer is made current only after its flags are cleared.
    database.setClayer(layer->objectId());
    return true;
}

bool ThawLayer(OdDbDatabase& database, const QString& name)
{
    const OdDbLayerTableRecordPtr layer = openLayer(database, name);
    if (!layer)
        return false;
    if (layer->isFrozen()) {
        layer->upgradeOpen();
        layer->setIsFrozen(false);
    }
    return true;
}

void FreezeLayersExcept(OdDbDatabase& database, const QString& kept)
{
    const OdDbLayerTablePtr layers = database.getLayerTableId().openObjectAs<OdDbLayerTable>();
    for (const OdDbObjectId& id : layers->recordIds()) {
        const OdDbLayerTableRecordPtr layer = id.openObjectAs<OdDbLayerTableRecord>();
        // Layers already frozen are not opened for writing; the kept name matches regardless of
        // case.
        if (layer->isFrozen() || layer->getName().compare(kept, Qt::CaseInsensitive) == 0)
            continue;
        layer->upgradeOpen();
        layer->setIsFrozen(true);
    }
}

bool MakeLayerCurrent(OdDbDatabase& database, const QString& name)
{
    const OdDbLayerTableRecordPtr layer = openLayer(database, name);
    if (!layer)
        return false;
    database.setClayer(layer->objectId());
    return true;
}

QString CurrentLayerName(const OdDbDatabase& database)
{
    const OdDbObjectId current = database.getClayer();
    // Empty when the current-layer id does not open as a layer record.
    if (const auto layer = current.tryOpenObjectAs<OdDbLayerTableRecord>())
        return layer->getName();
    return QString();
}

}  // namespace vx
