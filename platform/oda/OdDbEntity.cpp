#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDxfFiler.h"

void OdDbEntity::setLayer(const QString& name) { assertWriteEnabled(); m_layer = name; }
void OdDbEntity::setColorIndex(int color) { assertWriteEnabled(); m_color = color; }
void OdDbEntity::setTrueColor(int rgb) { assertWriteEnabled(); m_trueColor = rgb; }
void OdDbEntity::setLinetype(const QString& name) { assertWriteEnabled(); m_linetype = name; }
void OdDbEntity::setLinetypeScale(double scale) { assertWriteEnabled(); m_linetypeScale = scale; }
void OdDbEntity::setLineWeight(int weight) { assertWriteEnabled(); m_lineWeight = weight; }
void OdDbEntity::setTransparency(int value) { assertWriteEnabled(); m_transparency = value; }
void OdDbEntity::setVisibility(bool visible) { assertWriteEnabled(); m_invisible = !visible; }

OdDbObjectId OdDbEntity::layerId() const
{
    OdDbDatabase* db = database();
    if (!db || !db->getLayerTableId().isValid())
        return {};
    return static_cast<OdDbSymbolTable*>(db->getLayerTableId().stub()->object)->getAt(m_layer);
}

bool OdDbEntity::getGeomExtents(OdGeExtents3d&) const { return false; }
bool OdDbEntity::transformBy(const OdGePlacement&) { return false; }

void OdDbEntity::setPropertiesFrom(const OdDbEntity& other)
{
    assertWriteEnabled();
    m_layer = other.m_layer;
    m_linetype = other.m_linetype;
    m_linetypeScale = other.m_linetypeScale;
    m_color = other.m_color;
    m_trueColor = other.m_trueColor;
    m_lineWeight = other.m_lineWeight;
    m_transparency = other.m_transparency;
    m_invisible = other.m_invisible;
}

bool OdDbEntity::dxfInCommonTag(const OdDxfTag& tag, OdDxfIn& in)
{
    switch (tag.code) {
    case 8: m_layer = in.name(tag); return true;
    case 6: m_linetype = in.name(tag); return true;
    case 62: m_color = int(in.integer(tag)); return true;
    case 420: m_trueColor = int(in.integer(tag)); return true;
    case 440: m_transparency = int(in.integer(tag)); return true;
    case 370: m_lineWeight = int(in.integer(tag)); return true;
    case 48: m_linetypeScale = in.real(tag); return true;
    case 60: m_invisible = in.integer(tag) != 0; return true;
    case 67: m_paperSpace = in.integer(tag) != 0; return true;
    }
    return false;
}

bool OdDbEntity::dxfInTag(const OdDxfTag&, OdDxfIn&) { return false; }

void OdDbEntity::dxfOutFields(OdDxfOut& out) const
{
    out.subclass("AcDbEntity");
    if (m_paperSpace)
        out.integer(67, 1);
    out.layerName(8, m_layer);
    if (!m_linetype.isEmpty())
        out.text(6, m_linetype);
    if (m_color != kColorByLayer)
        out.integer(62, m_color);
    if (out.version() >= 1018) {
        if (m_trueColor >= 0)
            out.integer(420, m_trueColor);
        if (m_transparency >= 0)
            out.integer(440, m_transparency);
    }
    if (!out.isR12() && m_lineWeight != kLnWtByLayer)
        out.integer(370, m_lineWeight);
    if (m_linetypeScale != 1)
        out.real(48, m_linetypeScale);
    if (m_invisible)
        out.integer(60, 1);
    out.raw(m_commonExtra);
}

namespace {
bool isByLayerOrBlock(const QString& linetype)
{
    return linetype.isEmpty() || linetype.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0
        || linetype.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0;
}
}

// As other programs' audits do: a missing layer is made again, a missing line type
// becomes BYLAYER.
void OdDbEntity::audit(OdDbAuditInfo& info)
{
    OdDbObject::audit(info);
    OdDbDatabase* db = database();
    if (!db)
        return;
    if (!layerId().isValid()) {
        const bool named = !m_layer.trimmed().isEmpty();
        info.errorsFound(QStringLiteral("%1 %2: layer \"%3\" does not exist").arg(dxfName(), handle().ascii(), m_layer),
                         named ? QStringLiteral("layer created") : QStringLiteral("moved to layer 0"));
        if (info.fixErrors()) {
            if (named) {
                auto record = OdDbLayerTableRecord::createObject();
                record->setName(m_layer);
                db->getLayerTableId().openObjectAs<OdDbSymbolTable>(OdDb::kForWrite)->add(record);
            } else {
                m_layer = QStringLiteral("0");
            }
        }
    }
    if (!isByLayerOrBlock(m_linetype) && db->getLinetypeTableId().isValid()
        && !static_cast<OdDbSymbolTable*>(db->getLinetypeTableId().stub()->object)->has(m_linetype)) {
        info.errorsFound(QStringLiteral("%1 %2: line type \"%3\" does not exist").arg(dxfName(), handle().ascii(), m_linetype),
                         QStringLiteral("set to BYLAYER"));
        if (info.fixErrors())
            m_linetype.clear();
    }
}
