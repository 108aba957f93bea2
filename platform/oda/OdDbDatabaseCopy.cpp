// Copies between databases: wblock, insert and wblockCloneObjects. Records that
// entities use by name (layers, line types, text styles, dimension styles,
// applications) and the blocks they show travel with them: those that references
// place, and the anonymous blocks that hold what a dimension or a table draws.
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdDbEntityCopier.h"
#include "platform/oda/OdDrawingStructure.h"
#include "odinternal/OdDbInternals.h"
#include <QSet>
#include <unordered_map>

namespace {

// Copies entities from one database into blocks of another, carrying along the named records and
// blocks they use. One Cloner serves one operation: its maps make sure each source block and each
// record is handled once, however many entities use it.
class Cloner final : public OdDbEntityCopier {
public:
    Cloner(const OdDbDatabase& source, OdDbDatabase& target, OdDb::DuplicateRecordCloning drc)
        : m_source(source), m_target(target), m_drc(drc)
    {
    }

    OdDbObjectId cloneEntity(const OdDbEntity& entity, OdDbBlockTableRecord& block)
    {
        OdDbEntity* copy = copyOf(entity);
        // The copy gets its id and owner before completeCopy runs, so what completeCopy adds can
        // already refer to it.
        const OdDbObjectId id = m_target.addObject(copy, block.objectId());
        OdDbInternals::appendEntity(block, id);
        entity.completeCopy(*copy, *this);
        m_target.referencesChanged();
        return id;
    }

    OdDbObjectId blockCopy(OdDbObjectId sourceBlock) override
    {
        return sourceBlock.isValid() ? cloneBlock(*static_cast<OdDbBlockTableRecord*>(sourceBlock.stub()->object)) : OdDbObjectId();
    }

    OdDbObjectId ownedCopy(const OdDbEntity& owned, OdDbObjectId ownerCopy) override
    {
        return m_target.addObject(copyOf(owned), ownerCopy);
    }

    // The target's block for a source block: copied, kept or replaced by the rule.
    OdDbObjectId cloneBlock(const OdDbBlockTableRecord& source)
    {
        // Model and paper space blocks are never copied as blocks: whatever refers to them gets
        // the target's model space.
        if (source.isLayout())
            return m_target.getModelSpaceId();
        const auto done = m_blocks.find(&source);
        if (done != m_blocks.end())
            return done->second;
        auto* blocks = static_cast<OdDbSymbolTable*>(m_target.getBlockTableId().stub()->object);
        if (isAnonymous(source.getName())) {
            // what an anonymous block draws belongs to its one owner: never another's
            OdDbBlockTableRecord* block = odAddBlock(m_target, freeAnonymousName(*blocks, source.getName()));
            // The mapping is stored before the entities are queued, so a reference back to this
            // block inside it finds the mapping instead of copying the block again.
            m_blocks[&source] = block->objectId();
            copyBlock(*block, source);
            return block->objectId();
        }
        const OdDbObjectId existing = blocks->getAt(source.getName());
        OdDbBlockTableRecord* block = existing.isValid() ? static_cast<OdDbBlockTableRecord*>(existing.stub()->object) : nullptr;
        // kDrcIgnore keeps the target's block of that name as it is; under kDrcReplace its
        // entities are erased below and the same record is filled again.
        if (block && m_drc == OdDb::kDrcIgnore) {
            m_blocks[&source] = existing;
            return existing;
        }
        if (block)
            emptyBlock(*block);
        else
            block = odAddBlock(m_target, source.getName());
        m_blocks[&source] = block->objectId();
        copyBlock(*block, source);
        return block->objectId();
    }

    // Fills block with copies of the source's entities, then the blocks their references
    // bring, one after another: blocks may nest thousands deep.
    void fillBlock(OdDbBlockTableRecord& block, const OdDbBlockTableRecord& source)
    {
        // Entities are copied from a queue, not by recursion, so a deep chain of nested blocks
        // does not deepen the call stack.
        m_blocksToFill.push_back({&block, &source});
        fillPendingBlocks();
    }

    // A copy of the entity in owner, with the blocks it brings.
    OdDbObjectId cloneEntityWithBlocks(const OdDbEntity& entity, OdDbBlockTableRecord& owner)
    {
        const OdDbObjectId id = cloneEntity(entity, owner);
        fillPendingBlocks();
        return id;
    }

    // Entities are erased, not removed, so they remain in the block's list but are marked erased.
    static void emptyBlock(OdDbBlockTableRecord& block)
    {
        for (const auto& id : block.entityIds()) {
            OdDbObjectPtr entity = id.openObject(OdDb::kForWrite);
            entity->erase();
        }
    }

private:
    // The source's origin, flags and description now, its entities in turn.
    void copyBlock(OdDbBlockTableRecord& block, const OdDbBlockTableRecord& source)
    {
        OdDbInternals::setOrigin(block, source.origin());
        block.setBlockFlags(source.blockFlags());
        OdDbInternals::setDescription(block, source.comments());
        // Only queued here: fillPendingBlocks copies the entities later, which keeps cloneBlock
        // from calling itself through nested references.
        m_blocksToFill.push_back({&block, &source});
    }

    void fillPendingBlocks()
    {
        while (!m_blocksToFill.empty()) {
            // The pair is copied and popped before cloning, since cloning the entities can push
            // more blocks onto the same vector.
            const auto [block, source] = m_blocksToFill.back();
            m_blocksToFill.pop_back();
            for (const auto& id : source->entityIds())
                cloneEntity(*static_cast<OdDbEntity*>(id.stub()->object), *block);
        }
    }

    static bool isAnonymous(const QString& blockName) { return blockName.startsWith(QLatin1Char('*')); }

    // The source's name when the target has no block of it, else the same kind ("*D",
    // "*U" ...) with the first number free.
    static QString freeAnonymousName(const OdDbSymbolTable& blocks, const QString& name)
    {
        if (!blocks.has(name))
            return name;
        // Strips the trailing digits to find the kind: for "*D12", digits goes 4, 3, 2 and stops
        // at 'D', so kind is "*D" and the first of "*D1", "*D2", ... the table lacks is returned.
        // The first character is never stripped.
        int digits = int(name.size());
        while (digits > 1 && name[digits - 1].isDigit())
            --digits;
        const QString kind = name.left(digits);
        for (int number = 1;; ++number) {
            const QString candidate = kind + QString::number(number);
            if (!blocks.has(candidate))
                return candidate;
        }
    }

    OdDbEntity* copyOf(const OdDbEntity& entity)
    {
        auto* copy = static_cast<OdDbEntity*>(entity.cloneObject());
        // Records the entity uses by name and its XData applications are brought before the copy
        // is added to the target.
        copy->appDataTags().clear();   // reactors name objects of the source
        dropPointers(copy->extraTags());
        dropPointers(copy->commonExtraTags());
        entity.bringNamedRecords(*this);
        for (const QString& app : entity.xDataApps())
            bringRecord(QStringLiteral("APPID"), app);
        return copy;
    }

    // Pointers into the source database mean nothing in the target.
    static void dropPointers(OdDbRawTags& tags)
    {
        OdDbRawTags kept;
        tags.forEach([&](int code, std::string_view value) {
            // Only tags whose code holds a handle are dropped; every other tag keeps its order.
            if (odDxfValueKind(code) != OdDxfValueKind::kHandle)
                kept.append(code, value);
        });
        tags = kept;
    }

    void bringRecord(const QString& tableName, const QString& name) override
    {
        // Empty names and ByLayer/ByBlock refer to no record and are skipped.
        if (name.isEmpty() || name.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0)
            return;
        // The key joins the table name and the name in upper case, so "Walls" and "WALLS" count as
        // one record; it is marked before copying, which also stops an application bringing itself
        // again through its own XData.
        const QString key = tableName + QLatin1Char('\n') + name.toUpper();
        if (m_records.contains(key))
            return;
        m_records.insert(key);
        const OdDbObjectId sourceTable = m_source.getTableId(tableName);
        // When the source lacks the table or the record, nothing is copied and the name is left as
        // it is.
        if (!sourceTable.isValid())
            return;
        const OdDbObjectId sourceRecord = static_cast<OdDbSymbolTable*>(sourceTable.stub()->object)->getAt(name);
        if (!sourceRecord.isValid())
            return;
        OdDbSymbolTable* table = odEnsureTable(m_target, tableName);
        const OdDbObjectId existing = table->getAt(name);
        if (existing.isValid()) {
            // Layer "0" is never replaced; any other record of the same name is erased and a copy
            // appended in its place under kDrcReplace.
            if (m_drc == OdDb::kDrcIgnore || name == QLatin1String("0"))
                return;
            existing.openObject(OdDb::kForWrite)->erase();
        }
        auto* copy = sourceRecord.stub()->object->cloneObject();
        copy->appDataTags().clear();
        dropPointers(copy->extraTags());   // a dimension style's arrow blocks and text style
        for (const QString& app : copy->xDataApps())
            if (app != QLatin1String("ACAD"))
                bringRecord(QStringLiteral("APPID"), app);
        OdDbInternals::appendRecord(*table, m_target.addObject(copy, table->objectId()));
    }

    const OdDbDatabase& m_source;
    OdDbDatabase& m_target;
    OdDb::DuplicateRecordCloning m_drc;
    std::unordered_map<const OdDbBlockTableRecord*, OdDbObjectId> m_blocks;
    std::vector<std::pair<OdDbBlockTableRecord*, const OdDbBlockTableRecord*>> m_blocksToFill;
    QSet<QString> m_records;
};

OdDbBlockTableRecord* blockOf(OdDbObjectId id)
{
    // Throws eWrongObjectType for an invalid id and for an object that is not a block table
    // record.
    auto* block = id.isValid() ? dynamic_cast<OdDbBlockTableRecord*>(id.stub()->object) : nullptr;
    if (!block)
        throw OdError(eWrongObjectType, QStringLiteral("Object %1 is not a block").arg(id.handle().ascii()));
    return block;
}

} // namespace

std::unique_ptr<OdDbDatabase> OdDbDatabase::wblock(OdDbObjectId blockId) const
{
    const OdDbBlockTableRecord* source = blockOf(blockId);
    auto target = createEmpty();
    // The new database starts from createEmpty, so kDrcReplace replaces its default records of the
    // same name with the source's.
    Cloner cloner(*this, *target, OdDb::kDrcReplace);
    cloner.fillBlock(*blockOf(target->getModelSpaceId()), *source);
    const OdGePoint3d base = source->origin();
    OdDbRawTags insertionBase;
    // The block's origin becomes the new drawing's insertion base, written as text by
    // std::to_string, which keeps six decimal places.
    insertionBase.append(10, std::to_string(base.x));
    insertionBase.append(20, std::to_string(base.y));
    insertionBase.append(30, std::to_string(base.z));
    target->header().push_back({QStringLiteral("$INSBASE"), insertionBase});
    // The new drawing keeps this drawing's file version rather than the default of a new one.
    OdDbInternals::setVersion(*target, m_version);
    return target;
}

OdDbObjectId OdDbDatabase::insert(const QString& blockName, const OdDbDatabase& source)
{
    if (blockName.isEmpty())
        throw OdError(eInvalidInput, QStringLiteral("A block needs a name"));
    auto* blocks = static_cast<OdDbSymbolTable*>(m_blockTable.stub()->object);
    const OdDbObjectId existing = blocks->getAt(blockName);
    // A block of that name is reused and emptied, keeping its id; otherwise a new one is added.
    OdDbBlockTableRecord* block = existing.isValid() ? blockOf(existing) : odAddBlock(*this, blockName);
    Cloner::emptyBlock(*block);
    const QVariant base = source.getSysVar(QStringLiteral("INSBASE"));
    // The source's insertion base becomes the block's origin when it has at least x and y; a
    // missing z counts as 0.
    if (base.type() == QVariant::List && base.toList().size() >= 2) {
        const QVariantList p = base.toList();
        OdDbInternals::setOrigin(*block, {p[0].toDouble(), p[1].toDouble(), p.size() > 2 ? p[2].toDouble() : 0});
    }
    // kDrcIgnore: records this database already has under a name win over the source's.
    Cloner cloner(source, *this, OdDb::kDrcIgnore);
    cloner.fillBlock(*block, *blockOf(source.getModelSpaceId()));
    return block->objectId();
}

OdDbObjectIdArray OdDbDatabase::wblockCloneObjects(const OdDbObjectIdArray& ids, OdDbObjectId ownerId,
                                                   OdDb::DuplicateRecordCloning drc) const
{
    OdDbBlockTableRecord* owner = blockOf(ownerId);
    // The copies go into the database of the owner block, which is the target here.
    Cloner cloner(*this, *ownerId.database(), drc);
    OdDbObjectIdArray copies;
    for (const auto& id : ids) {
        // Ids of another database, invalid ids and erased objects are skipped without a
        // placeholder, so the result can be shorter than ids; a non-entity throws after earlier
        // copies are already made.
        if (id.database() != this || !id.isValid() || id.isErased())
            continue;
        auto* entity = dynamic_cast<OdDbEntity*>(id.stub()->object);
        if (!entity)
            throw OdError(eWrongObjectType, QStringLiteral("Object %1 is not an entity").arg(id.handle().ascii()));
        copies.push_back(cloner.cloneEntityWithBlocks(*entity, *owner));
    }
    return copies;
}
