/*
 * Implements block references: the placement that maps a block's geometry into the drawing, the
 * attribute list the reference owns, and its DXF, copy, explode, extents and audit behaviour.
 * Attributes are separate database objects whose ids the reference keeps. Erasing, transforming
 * and copying a reference carry over to them, and whether any attribute is visible decides the 66
 * flag and the SEQEND when writing.
 */
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockExtents.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntityCopier.h"
#include "platform/oda/OdDxfFields.h"
#include "odinternal/OdDbInternals.h"
#include <algorithm>

template <> struct OdDxfFieldsOf<OdDbBlockReference> {
    using F = OdDxfField<OdDbBlockReference>;
    // A grid is written only when it has more than one column or row. A plain insertion therefore
    // omits codes 70, 71, 44 and 45 and is written under the plain subclass.
    static constexpr bool isMultiple(const OdDbBlockReference& r) { return r.m_columns > 1 || r.m_rows > 1; }
    // under AcDbBlockReference, or AcDbMInsertBlock for a grid
    static constexpr OdDxfFields kReference{nullptr, std::array{
        F::name(2, &OdDbBlockReference::m_blockName, OdDxfWrite::kByCode),   // the block's name when resolved
        F::point(10, &OdDbBlockReference::m_position),
        F::scale(41, &OdDbBlockReference::m_scale),
        F::angle(50, &OdDbBlockReference::m_rotation, OdDxfWrite::kUnlessDefault),
        F::integer(70, &OdDbBlockReference::m_columns).onlyIf(isMultiple),
        F::integer(71, &OdDbBlockReference::m_rows).onlyIf(isMultiple),
        F::real(44, &OdDbBlockReference::m_columnSpacing).onlyIf(isMultiple),
        F::real(45, &OdDbBlockReference::m_rowSpacing).onlyIf(isMultiple),
        F::normal(210, &OdDbBlockReference::m_normal)}};
};

OdDbBlockReference::OdDbBlockReference(const OdDbBlockReference& other)
    : OdDbEntity(other), m_block(other.m_block), m_blockName(other.m_blockName), m_position(other.m_position),
      m_scale(other.m_scale), m_normal(other.m_normal), m_rotation(other.m_rotation), m_columns(other.m_columns),
      m_rows(other.m_rows), m_columnSpacing(other.m_columnSpacing), m_rowSpacing(other.m_rowSpacing)
{
    // Only the layer of the closing sequence end is copied, and the attribute list starts empty.
    m_seqEnd.layer = other.m_seqEnd.layer;
}

void OdDbBlockReference::useArena(OdDbObjectArena& arena)
{
    OdDbEntity::useArena(arena);
    // Replaces the list with an empty one that allocates from the arena; ids held before are not
    // carried over.
    m_attributes = OdDbArenaVector<OdDbObjectId>(OdDbArenaAllocator<OdDbObjectId>(arena));
}

void OdDbBlockReference::setBlockTableRecord(OdDbObjectId block)
{
    assertWriteEnabled();
    m_block = block.stub();
    // The name read from DXF is only needed until a block is set. Clearing it makes dxfOutFields
    // rely on the block's own name.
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
    // Without a resolved block the base stays at its default, and only the reference's own
    // position, scale and rotation apply.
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
    // A null pointer is refused, and so is an attribute that is already in a database.
    if (attribute.isNull() || attribute->isDBRO())
        throw OdError(eInvalidInput, QStringLiteral("Only a new attribute can be appended"));
    const OdDbObjectId id = database()->addObject(attribute.get(), objectId());
    m_attributes.push_back(id);
    return id;
}

void OdDbBlockReference::erase(bool erasing)
{
    OdDbEntity::erase(erasing);
    // Attributes share the reference's erased state, so erasing or unerasing the reference also
    // hides them from attributeIds or restores them.
    for (const auto& id : m_attributes)
        if (id.isValid())
            OdDbInternals::setErased(*id.stub()->object, erasing);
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
        // Example: a circle in a block placed with scales 2 and 1 refuses the transform. It is
        // left out and the result becomes false, while the other entities are still returned.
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

const OdDbSequenceEnd* OdDbBlockReference::dxfSequenceEnd() const
{
    const bool written = std::any_of(m_attributes.begin(), m_attributes.end(),
                                     [](const OdDbObjectId& id) { return id.isValid() && !id.isErased(); });
    // Matches the 66 flag written by dxfOutFields: both look only at attributes that are valid and
    // not erased.
    return written ? &m_seqEnd : nullptr;
}

void OdDbBlockReference::completeCopy(OdDbEntity& copy, OdDbEntityCopier& copier) const
{
    auto& reference = static_cast<OdDbBlockReference&>(copy);
    // The copy refers to the copier's copy of the block. Each visible attribute is copied as an
    // entity owned by the copy and appended to it.
    reference.m_block = copier.blockCopy(blockTableRecord()).stub();
    for (const auto& id : attributeIds())
        OdDbInternals::appendAttribute(reference, copier.ownedCopy(*static_cast<OdDbEntity*>(id.stub()->object), copy.objectId()));
}

bool OdDbBlockReference::getGeomExtents(OdGeExtents3d& extents) const
{
    // A fresh measurer is made on each call, so nested definitions are measured again each time;
    // the database's computeExtents shares one measurer across model space.
    return OdDbBlockExtents().addReference(*this, extents);
}

bool OdDbBlockReference::transformBy(const OdGePlacement& placement)
{
    assertWriteEnabled();
    // The reference's own placement has a zero base, so composing it with the outer placement
    // gives the new position, scale and rotation directly. Attributes take the outer placement
    // alone.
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
    if (tag.code == 66)
        return true;   // "attributes follow" is recomputed on writing
    return odDxfInField<OdDxfFieldsOf<OdDbBlockReference>::kReference>(*this, tag, in);
}

void OdDbBlockReference::dxfOutFields(OdDxfOut& out) const
{
    OdDbEntity::dxfOutFields(out);
    out.subclass(OdDxfFieldsOf<OdDbBlockReference>::isMultiple(*this) ? "AcDbMInsertBlock" : "AcDbBlockReference");
    if (!attributeIds().empty())
        out.integer(66, 1);
    QString name = m_blockName;
    // A resolved block's current name takes precedence over the name kept from reading.
    if (m_block && m_block->object)
        name = static_cast<OdDbBlockTableRecord*>(m_block->object)->getName();
    out.text(2, name);
    odDxfOutFields<OdDxfFieldsOf<OdDbBlockReference>::kReference>(*this, out);
    out.raw(extraTags());
}

void OdDbBlockReference::audit(OdDbAuditInfo& info)
{
    OdDbEntity::audit(info);
    // A reference passes when its block exists and is not erased. Otherwise the error is recorded,
    // and the reference, with its attributes, is erased only when fixing.
    if (m_block && m_block->object && !m_block->object->isErased())
        return;
    info.errorsFound(QStringLiteral("INSERT %1: block \"%2\" does not exist").arg(handle().ascii(), m_blockName),
                     QStringLiteral("reference erased"));
    if (info.fixErrors())
        erase(true);
}
