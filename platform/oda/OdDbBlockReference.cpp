#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockExtents.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDxfFiler.h"

OdDbBlockReference::OdDbBlockReference(const OdDbBlockReference& other)
    : OdDbEntity(other), m_block(other.m_block), m_blockName(other.m_blockName), m_position(other.m_position),
      m_scale(other.m_scale), m_normal(other.m_normal), m_rotation(other.m_rotation), m_columns(other.m_columns),
      m_rows(other.m_rows), m_columnSpacing(other.m_columnSpacing), m_rowSpacing(other.m_rowSpacing)
{
    m_seqEnd.layer = other.m_seqEnd.layer;
}

void OdDbBlockReference::useArena(OdDbObjectArena& arena)
{
    OdDbEntity::useArena(arena);
    m_attributes = OdDbArenaVector<OdDbObjectId>(OdDbArenaAllocator<OdDbObjectId>(arena));
}

void OdDbBlockReference::setBlockTableRecord(OdDbObjectId block)
{
    assertWriteEnabled();
    m_block = block.stub();
    m_blockName.clear();
    if (database())
        database()->referencesChanged();
}

void OdDbBlockReference::setPosition(const OdGePoint3d& p) { assertWriteEnabled(); m_position = p; }
void OdDbBlockReference::setScaleFactors(const OdGeScale3d& scale) { assertWriteEnabled(); m_scale = scale; }
void OdDbBlockReference::setRotation(double angle) { assertWriteEnabled(); m_rotation = angle; }
void OdDbBlockReference::setNormal(const OdGeVector3d& normal) { assertWriteEnabled(); m_normal = normal; }

OdGePlacement OdDbBlockReference::placement() const
{
    OdGePlacement placement;
    if (m_block && m_block->object)
        placement.base = static_cast<OdDbBlockTableRecord*>(m_block->object)->origin();
    placement.position = m_position;
    placement.scale = m_scale;
    placement.rotation = m_rotation;
    return placement;
}

OdDbObjectIdArray OdDbBlockReference::attributeIds(bool includeErased) const
{
    OdDbObjectIdArray ids;
    ids.reserve(m_attributes.size());
    for (const auto& id : m_attributes)
        if (id.isValid() && (includeErased || !id.isErased()))
            ids.push_back(id);
    return ids;
}

OdDbObjectId OdDbBlockReference::appendAttribute(const OdDbAttributePtr& attribute)
{
    assertWriteEnabled();
    if (!database())
        throw OdError(eNotInDatabase, QStringLiteral("Attributes are appended to references in a database"));
    if (attribute.isNull() || attribute->isDBRO())
        throw OdError(eInvalidInput, QStringLiteral("Only a new attribute can be appended"));
    const OdDbObjectId id = database()->addObject(attribute.get(), objectId());
    m_attributes.push_back(id);
    return id;
}

void OdDbBlockReference::erase(bool erasing)
{
    OdDbEntity::erase(erasing);
    for (const auto& id : m_attributes)
        if (id.isValid())
            id.stub()->object->setErasedRaw(erasing);
}

bool OdDbBlockReference::explode(std::vector<OdDbEntityPtr>& entities) const
{
    if (!m_block || !m_block->object)
        return false;
    auto* block = static_cast<OdDbBlockTableRecord*>(m_block->object);
    const OdGePlacement where = placement();
    bool complete = true;
    for (const auto& id : block->entityIds()) {
        OdDbEntityPtr copy(static_cast<OdDbEntity*>(id.stub()->object->cloneObject()));
        copy->openAs(OdDb::kForWrite);
        if (!copy->transformBy(where)) {
            complete = false;
            continue;
        }
        if (copy->layer() == QLatin1String("0"))
            copy->setLayer(layer());   // entities on layer 0 take the reference's layer
        entities.push_back(copy);
    }
    return complete;
}

bool OdDbBlockReference::getGeomExtents(OdGeExtents3d& extents) const
{
    return OdDbBlockExtents().addReference(*this, extents);
}

bool OdDbBlockReference::transformBy(const OdGePlacement& placement)
{
    assertWriteEnabled();
    const OdGePlacement inner{OdGePoint3d{}, m_position, m_scale, m_rotation};
    const OdGePlacement placed = placement.compose(inner);
    m_position = placed.position;
    m_scale = placed.scale;
    m_rotation = placed.rotation;
    for (const auto& id : m_attributes)
        if (id.isValid())
            static_cast<OdDbEntity*>(id.stub()->object)->transformBy(placement);
    return true;
}

bool OdDbBlockReference::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    switch (tag.code) {
    case 2: m_blockName = in.name(tag); return true;
    case 10: m_position.x = in.real(tag); return true;
    case 20: m_position.y = in.real(tag); return true;
    case 30: m_position.z = in.real(tag); return true;
    case 41: m_scale.sx = in.real(tag); return true;
    case 42: m_scale.sy = in.real(tag); return true;
    case 43: m_scale.sz = in.real(tag); return true;
    case 50: m_rotation = in.real(tag) * M_PI / 180; return true;
    case 210: m_normal.x = in.real(tag); return true;
    case 220: m_normal.y = in.real(tag); return true;
    case 230: m_normal.z = in.real(tag); return true;
    case 70: m_columns = int(in.integer(tag)); return true;
    case 71: m_rows = int(in.integer(tag)); return true;
    case 44: m_columnSpacing = in.real(tag); return true;
    case 45: m_rowSpacing = in.real(tag); return true;
    case 66: return true;   // "attributes follow" is recomputed on writing
    }
    return false;
}

void OdDbBlockReference::dxfOutFields(OdDxfOut& out) const
{
    OdDbEntity::dxfOutFields(out);
    const bool multiple = m_columns > 1 || m_rows > 1;
    out.subclass(multiple ? "AcDbMInsertBlock" : "AcDbBlockReference");
    if (!attributeIds().empty())
        out.integer(66, 1);
    QString name = m_blockName;
    if (m_block && m_block->object)
        name = static_cast<OdDbBlockTableRecord*>(m_block->object)->getName();
    out.text(2, name);
    out.point(10, m_position);
    if (m_scale.sx != 1) out.real(41, m_scale.sx);
    if (m_scale.sy != 1) out.real(42, m_scale.sy);
    if (m_scale.sz != 1) out.real(43, m_scale.sz);
    if (m_rotation != 0) out.real(50, m_rotation * 180 / M_PI);
    if (multiple) {
        out.integer(70, m_columns);
        out.integer(71, m_rows);
        out.real(44, m_columnSpacing);
        out.real(45, m_rowSpacing);
    }
    out.normal(210, m_normal);
    out.raw(extraTags());
}

void OdDbBlockReference::audit(OdDbAuditInfo& info)
{
    OdDbEntity::audit(info);
    if (m_block && m_block->object && !m_block->object->isErased())
        return;
    info.errorsFound(QStringLiteral("INSERT %1: block \"%2\" does not exist").arg(handle().ascii(), m_blockName),
                     QStringLiteral("reference erased"));
    if (info.fixErrors())
        erase(true);
}
