/*
 * Implements the properties every drawn entity shares: setters that require write access, the
 * field table that reads and writes them in the AcDbEntity subclass, and layer lookup by name. It
 * also gives the defaults that the kinds override: no extents, no transform, no explode. Copies go
 * through clone, setPropertiesFrom and the copier hooks. audit repairs a missing layer or line
 * type when the audit info asks for fixes.
 */
#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntityCopier.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDxfFields.h"

template <> struct OdDxfFieldsOf<OdDbEntity> {
    using F = OdDxfField<OdDbEntity>;
    // kUnlessDefault fields are left out of the output when they hold their default (colour 256 by
    // layer, line type scale 1, line weight by layer); 420 and 440 are written only when they are
    // not negative.
    static constexpr OdDxfFields kEntity{"AcDbEntity", std::array{
        F::flag(67, &OdDbEntity::m_paperSpace, OdDxfWrite::kUnlessDefault),
        F::layerName(8, &OdDbEntity::m_layer),
        F::name(6, &OdDbEntity::m_linetype, OdDxfWrite::kUnlessDefault),
        F::integer(62, &OdDbEntity::m_color, OdDxfWrite::kUnlessDefault, OdDbEntity::kColorByLayer),
        F::integer(420, &OdDbEntity::m_trueColor, OdDxfWrite::kAlways, 0, 1018)
            .onlyIf([](const OdDbEntity& e) { return e.m_trueColor >= 0; }),
        F::integer(440, &OdDbEntity::m_transparency, OdDxfWrite::kAlways, 0, 1018)
            .onlyIf([](const OdDbEntity& e) { return e.m_transparency >= 0; }),
        F::integer(370, &OdDbEntity::m_lineWeight, OdDxfWrite::kUnlessDefault, OdDbEntity::kLnWtByLayer, 1012),
        F::real(48, &OdDbEntity::m_linetypeScale, OdDxfWrite::kUnlessDefault, 1),
        F::flag(60, &OdDbEntity::m_invisible, OdDxfWrite::kUnlessDefault)}};
};

void OdDbEntity::setLayer(const QString& name) { assertWriteEnabled(); m_layer = name; }
void OdDbEntity::setColorIndex(int color) { assertWriteEnabled(); m_color = color; }
void OdDbEntity::setTrueColor(int rgb) { assertWriteEnabled(); m_trueColor = rgb; }
void OdDbEntity::setLinetype(const QString& name) { assertWriteEnabled(); m_linetype = name; }
void OdDbEntity::setLinetypeScale(double scale) { assertWriteEnabled(); m_linetypeScale = scale; }
void OdDbEntity::setLineWeight(int weight) { assertWriteEnabled(); m_lineWeight = weight; }
void OdDbEntity::setTransparency(int value) { assertWriteEnabled(); m_transparency = value; }
// Stored inverted, so the default false means visible.
void OdDbEntity::setVisibility(bool visible) { assertWriteEnabled(); m_invisible = !visible; }

OdDbObjectId OdDbEntity::layerId() const
{
    OdDbDatabase* db = database();
    // Gives a null id when the entity is in no database or the database has no layer table;
    // otherwise it gives what the layer table's getAt returns for m_layer.
    if (!db || !db->getLayerTableId().isValid())
        return {};
    return static_cast<OdDbSymbolTable*>(db->getLayerTableId().stub()->object)->getAt(m_layer);
}

bool OdDbEntity::getGeomExtents(OdGeExtents3d&) const { return false; }
bool OdDbEntity::transformBy(const OdGePlacement&) { return false; }

bool OdDbEntity::addPlacedExtents(const OdGePlacement& placement, OdGeExtents3d& extents) const
{
    // Placing each of the eight corners of the entity's own box bounds the placed box even under
    // rotation, though the result can be larger than a tight box around the placed geometry.
    OdGeExtents3d own;
    if (!getGeomExtents(own) || !own.isValidExtents())
        return false;
    for (const double x : {own.minPoint.x, own.maxPoint.x})
        for (const double y : {own.minPoint.y, own.maxPoint.y})
            for (const double z : {own.minPoint.z, own.maxPoint.z})
                extents.addPoint(placement.apply({x, y, z}));
    return true;
}

OdDbEntityPtr OdDbEntity::clone() const
{
    // openAs with kForWrite sets the mode whatever the reference count, so the copy can be changed
    // at once.
    OdDbEntityPtr copy(static_cast<OdDbEntity*>(cloneObject()));
    copy->openAs(OdDb::kForWrite);
    copy->appDataTags().clear();
    return copy;
}

// The paper-space flag, the owner and the geometry are left alone; takeCommonPart adds the
// paper-space flag.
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

// Throws through setPropertiesFrom unless part is open for write.
void OdDbEntity::takeCommonPart(OdDbEntity& part, const OdDbEntity& whole)
{
    part.setPropertiesFrom(whole);
    part.m_paperSpace = whole.m_paperSpace;
}

bool OdDbEntity::explode(std::vector<OdDbEntityPtr>&) const { return false; }

bool OdDbEntity::dxfOutR12(OdDxfOut&, uint64_t&) const { return false; }

void OdDbEntity::bringNamedRecords(OdDbEntityCopier& copier) const
{
    // Asks the copier for the layer and the line type by name; linetype() is empty when the entity
    // is by layer.
    copier.bringRecord(QStringLiteral("LAYER"), m_layer);
    copier.bringRecord(QStringLiteral("LTYPE"), linetype());
}

void OdDbEntity::completeCopy(OdDbEntity&, OdDbEntityCopier&) const {}

bool OdDbEntity::dxfInCommonTag(const OdDxfTag& tag, OdDxfIn& in) { return odDxfInField<OdDxfFieldsOf<OdDbEntity>::kEntity>(*this, tag, in); }

bool OdDbEntity::dxfInTag(const OdDxfTag&, OdDxfIn&) { return false; }

void OdDbEntity::dxfOutFields(OdDxfOut& out) const
{
    odDxfOutFields<OdDxfFieldsOf<OdDbEntity>::kEntity>(*this, out);
    out.raw(m_commonExtra);
}

namespace {
// Empty, ByLayer and ByBlock, in any case, need no record in the line type table.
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
    // The owner check runs first; with no database there are no tables to check against.
    OdDbObject::audit(info);
    OdDbDatabase* db = database();
    if (!db)
        return;
    if (!layerId().isValid()) {
        // A name made only of spaces counts as unnamed, so the entity moves to layer 0 instead of
        // getting a blank-named layer.
        const bool named = !m_layer.trimmed().isEmpty();
        info.errorsFound(QStringLiteral("%1 %2: layer \"%3\" does not exist").arg(dxfName(), handle().ascii(), m_layer),
                         named ? QStringLiteral("layer created") : QStringLiteral("moved to layer 0"));
        if (info.fixErrors()) {
            if (named) {
                // The new record is added to the layer table under the entity's name, so layerId
                // finds it afterwards.
                auto record = OdDbLayerTableRecord::createObject();
                record->setName(m_layer);
                db->getLayerTableId().openObjectAs<OdDbSymbolTable>(OdDb::kForWrite)->add(record);
            } else {
                m_layer = QStringLiteral("0");
            }
        }
    }
    // Skipped when the database has no line type table; clearing m_linetype makes the entity by
    // layer.
    if (!isByLayerOrBlock(m_linetype) && db->getLinetypeTableId().isValid()
        && !static_cast<OdDbSymbolTable*>(db->getLinetypeTableId().stub()->object)->has(m_linetype)) {
        info.errorsFound(QStringLiteral("%1 %2: line type \"%3\" does not exist").arg(dxfName(), handle().ascii(), m_linetype),
                         QStringLiteral("set to BYLAYER"));
        if (info.fixErrors())
            m_linetype.clear();
    }
}
