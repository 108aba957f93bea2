#include "platform/render/DrawingStyle.h"

#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/render/AciColors.h"

namespace render {

namespace {

constexpr int kDefaultLineWeight = 25;
// Layer "0", the one entities of a block share with its references.
bool isLayerZero(const QString& layer)
{
    return layer.size() == 1 && layer.at(0) == u'0';
}

int resolvedWeight(int weight, int byLayer, int byBlock)
{
    switch (weight) {
    case OdDbEntity::kLnWtByLayer: return byLayer;
    case OdDbEntity::kLnWtByBlock: return byBlock;
    case OdDbEntity::kLnWtByLwDefault: return kDefaultLineWeight;
    default: return weight < 0 ? kDefaultLineWeight : weight;
    }
}

}  // namespace

uint32_t DarkOnWhite(uint32_t rgb)
{
    return rgb == 0xFFFFFF ? 0x000000 : rgb;
}

DrawingStyle::DrawingStyle(const OdDbDatabase& database, const std::optional<QStringList>& pageLayers)
    : m_database(database)
{
    if (pageLayers) {
        m_pageLayers.emplace();
        for (const QString& layer : *pageLayers)
            m_pageLayers->insert(layer.toCaseFolded());
    }
}

const DrawingStyle::Look& DrawingStyle::look(const QString& layer)
{
    // Entities come in runs of a few layers (a reference's, its attributes').
    for (const auto& [name, look] : m_recent)
        if (look && (name.isSharedWith(layer) || name == layer))   // a name read once is shared by its entities
            return *look;
    auto& [name, look] = m_recent[m_nextRecent];
    m_nextRecent = (m_nextRecent + 1) % m_recent.size();
    name = layer;
    look = &lookUp(layer);
    return *look;
}

const DrawingStyle::Look& DrawingStyle::lookUp(const QString& layer)
{
    if (const auto found = m_looks.constFind(layer); found != m_looks.constEnd())
        return *found;
    Look look;
    const auto layers = m_database.getLayerTableId().openObjectAs<OdDbLayerTable>();
    if (const auto record = layers->getAt(layer).tryOpenObjectAs<OdDbLayerTableRecord>()) {
        look.rgb = DarkOnWhite(AciToRgb(record->colorIndex()));
        look.lineWeight = resolvedWeight(record->lineWeight(), kDefaultLineWeight, kDefaultLineWeight);
        look.off = record->isOff();
        look.frozen = m_pageLayers ? !m_pageLayers->contains(layer.toCaseFolded()) : record->isFrozen();
    } else {
        // An entity on a layer the table lacks draws as on a default layer.
        look.frozen = m_pageLayers && !m_pageLayers->contains(layer.toCaseFolded());
    }
    return *m_looks.insert(layer, look);
}

QString DrawingStyle::effectiveLayer(const OdDbEntity& entity, const Through& through) const
{
    return !through.layer.isEmpty() && isLayerZero(entity.layer()) ? through.layer : entity.layer();
}

std::optional<Ink> DrawingStyle::inkIfShown(const OdDbEntity& entity, const Through& through, bool placesBlock)
{
    if (!entity.isVisible())
        return std::nullopt;
    const Look& layer = !through.layer.isEmpty() && isLayerZero(entity.layer()) ? look(through.layer)
                                                                               : look(entity.layer());
    if (layer.frozen || (layer.off && !placesBlock))
        return std::nullopt;
    Ink ink;
    if (entity.trueColor() >= 0)
        ink.rgb = DarkOnWhite(uint32_t(entity.trueColor()));
    else if (entity.colorIndex() == OdDbEntity::kColorByBlock)
        ink.rgb = through.byBlockColor;
    else if (entity.colorIndex() == OdDbEntity::kColorByLayer)
        ink.rgb = layer.rgb;
    else
        ink.rgb = DarkOnWhite(AciToRgb(std::abs(entity.colorIndex())));
    ink.lineWeight = resolvedWeight(entity.lineWeight(), layer.lineWeight, through.byBlockWeight);
    return ink;
}

}  // namespace render
