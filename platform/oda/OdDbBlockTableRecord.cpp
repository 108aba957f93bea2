#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDxfFiler.h"
#include <unordered_set>

bool OdDbBlockTableRecord::isModelSpace() const { return getName().compare(modelSpaceName(), Qt::CaseInsensitive) == 0; }
bool OdDbBlockTableRecord::isPaperSpace() const { return getName().startsWith(paperSpaceName(), Qt::CaseInsensitive); }

bool OdDbBlockTableRecord::isAnonymous() const
{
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
    const OdDbObjectId id = database()->addObject(entity.get(), objectId());
    m_entities.push_back(id);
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
    OdDbObjectIdArray result = database()->blockReferencesRaw(objectId());
    if (directOnly)
        return result;
    std::unordered_set<OdDbObjectId> blocksSeen{objectId()};
    for (size_t i = 0; i < result.size(); ++i) {
        const OdDbObjectId container = result[i].stub()->object->ownerId();
        if (!container.isValid() || !blocksSeen.insert(container).second)
            continue;
        auto* block = dynamic_cast<OdDbBlockTableRecord*>(container.stub()->object);
        if (!block || block->isLayout())
            continue;
        const OdDbObjectIdArray& outer = database()->blockReferencesRaw(container);
        result.insert(result.end(), outer.begin(), outer.end());
    }
    return result;
}

bool OdDbBlockTableRecord::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    switch (tag.code) {
    case 340: m_layout = in.reference(tag); return true;
    case 70: m_units = int(in.integer(tag)); return true;
    case 280: m_explodable = int(in.integer(tag)); return true;
    case 281: m_scalable = int(in.integer(tag)); return true;
    }
    return OdDbSymbolTableRecord::dxfInTag(tag, in);
}

void OdDbBlockTableRecord::dxfOutFields(OdDxfOut& out) const
{
    out.subclass("AcDbSymbolTableRecord");
    out.subclass("AcDbBlockTableRecord");
    out.text(2, getName());
    out.handle(340, m_layout && m_layout->object && !m_layout->object->isErased() ? m_layout : nullptr);
    if (out.version() >= 1021) {
        out.integer(70, m_units);
        out.integer(280, m_explodable);
        out.integer(281, m_scalable);
    }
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
        it = info.fixErrors() ? m_entities.erase(it) : it + 1;
    }
}
