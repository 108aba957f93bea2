/*
 * Implements block definitions: name tests that tell layout blocks apart from anonymous ones, the
 * ordered entity list and its appends, queries over that list and over the database's reference
 * index, the record's DXF fields, and an audit that drops dangling entity ids. Appends refuse, and
 * reference queries return nothing for, a block that is not in a database.
 */
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDxfFields.h"
#include "odinternal/OdDbInternals.h"
#include <unordered_set>

template <> struct OdDxfFieldsOf<OdDbBlockTableRecord> {
    using F = OdDxfField<OdDbBlockTableRecord>;
    // after the name and the layout (340)
    static constexpr OdDxfFields kBlockRecord{nullptr, std::array{
        F::integer(70, &OdDbBlockTableRecord::m_units, OdDxfWrite::kAlways, 0, 1021),
        F::integer(280, &OdDbBlockTableRecord::m_explodable, OdDxfWrite::kAlways, 0, 1021),
        F::integer(281, &OdDbBlockTableRecord::m_scalable, OdDxfWrite::kAlways, 0, 1021)}};
};

bool OdDbBlockTableRecord::isModelSpace() const { return getName().compare(modelSpaceName(), Qt::CaseInsensitive) == 0; }
// Any name that starts with the paper-space name counts, compared without regard to case, so
// numbered paper spaces are paper spaces too.
bool OdDbBlockTableRecord::isPaperSpace() const { return getName().startsWith(paperSpaceName(), Qt::CaseInsensitive); }

bool OdDbBlockTableRecord::isAnonymous() const
{
    // Layout names also begin with "*", so layouts are excluded before the name test.
    if (isLayout())
        return false;
    return (m_blockFlags & 1) || getName().startsWith(QLatin1Char('*'));
}

bool OdDbBlockTableRecord::hasAttributeDefinitions() const { return !attributeDefinitionIds().empty(); }

void OdDbBlockTableRecord::setOrigin(const OdGePoint3d& origin) { assertWriteEnabled(); m_origin = origin; }
void OdDbBlockTableRecord::setComments(const QString& text) { assertWriteEnabled(); m_description = text; }

OdDbObjectIdArray OdDbBlockTableRecord::entityIds(bool includeErased) const
{
    OdDbObjectIdArray ids;
    ids.reserve(m_entities.size());
    for (const auto& id : m_entities)
        if (id.isValid() && (includeErased || !id.isErased()))
            ids.push_back(id);
    return ids;
}

OdDbObjectId OdDbBlockTableRecord::appendOdDbEntity(const OdDbEntityPtr& entity)
{
    assertWriteEnabled();
    if (!database())
        throw OdError(eNotInDatabase, QStringLiteral("Block %1 is not in a database").arg(getName()));
    if (entity.isNull() || entity->isDBRO())
        throw OdError(eInvalidInput, QStringLiteral("Only a new entity can be appended to a block"));
    // DXF tells paper space from model space by this flag (67): without it the
    // entity would read back into model space
    OdDbInternals::setInPaperSpace(*entity, isPaperSpace());
    const OdDbObjectId id = database()->addObject(entity.get(), objectId());
    m_entities.push_back(id);
    // The new entity may be a block reference, so the database is told that references changed.
    database()->referencesChanged();
    return id;
}

OdDbObjectIdArray OdDbBlockTableRecord::attributeDefinitionIds() const
{
    OdDbObjectIdArray ids;
    for (const auto& id : entityIds())
        if (dynamic_cast<OdDbAttributeDefinition*>(id.stub()->object))
            ids.push_back(id);
    return ids;
}

OdDbObjectIdArray OdDbBlockTableRecord::getBlockReferenceIds(bool directOnly) const
{
    if (!database())
        return {};
    OdDbObjectIdArray result = OdDbInternals::blockReferences(*database(), objectId());
    if (directOnly)
        return result;
    // Walks outwards through a list that grows while it is read: each reference's owning block
    // adds its own references once. The owner set starts with this block, so a cycle back to it
    // stops, and layouts end the climb. Example: block A placed once inside B, with B placed twice
    // in model space, gives the reference in B, then B's two references, whose owner, model space,
    // is a layout.
    std::unordered_set<OdDbObjectId> blocksSeen{objectId()};
    for (size_t i = 0; i < result.size(); ++i) {
        const OdDbObjectId container = result[i].stub()->object->ownerId();
        if (!container.isValid() || !blocksSeen.insert(container).second)
            continue;
        auto* block = dynamic_cast<OdDbBlockTableRecord*>(container.stub()->object);
        if (!block || block->isLayout())
            continue;
        const OdDbObjectIdArray& outer = OdDbInternals::blockReferences(*database(), container);
        result.insert(result.end(), outer.begin(), outer.end());
    }
    return result;
}

bool OdDbBlockTableRecord::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    if (tag.code == 340) {
        // Code 340 is kept as the stub the reader returns for the tag, not through the field
        // table.
        m_layout = in.reference(tag);
        return true;
    }
    return odDxfInField<OdDxfFieldsOf<OdDbBlockTableRecord>::kBlockRecord>(*this, tag, in) || OdDbSymbolTableRecord::dxfInTag(tag, in);
}

void OdDbBlockTableRecord::dxfOutFields(OdDxfOut& out) const
{
    out.subclass("AcDbSymbolTableRecord");
    out.subclass("AcDbBlockTableRecord");
    out.text(2, getName());
    // A missing or erased layout is written as a null handle.
    out.handle(340, m_layout && m_layout->object && !m_layout->object->isErased() ? m_layout : nullptr);
    odDxfOutFields<OdDxfFieldsOf<OdDbBlockTableRecord>::kBlockRecord>(*this, out);
    out.raw(extraTags());
}

void OdDbBlockTableRecord::audit(OdDbAuditInfo& info)
{
    OdDbObject::audit(info);
    for (auto it = m_entities.begin(); it != m_entities.end();) {
        if (it->isValid()) {
            ++it;
            continue;
        }
        info.errorsFound(QStringLiteral("BLOCK_RECORD %1 (%2): entity %3 does not exist")
                             .arg(handle().ascii(), getName(), it->handle().ascii()),
                         QStringLiteral("entry removed"));
        // When not fixing, the dangling id stays and the loop steps over it. When fixing, erase
        // returns the next element, so the loop does not advance twice.
        it = info.fixErrors() ? m_entities.erase(it) : it + 1;
    }
}
