/*
 * Holds a drawing's objects behind stubs that map handles to objects, allocated in an arena the
 * database owns. addObject gives each object a handle, or defers numbering until numberDeferred
 * runs, and keeps the handle seed above every handle used. Lookups by handle, table name and
 * layout name go through the stubs and the table ids set by setTableIds. The block reference index
 * is built lazily over all stubs, and extents walk model space with one shared block measurer.
 */
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbBlockExtents.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDxfFiler.h"
#include "platform/oda/OdLiveDatabases.h"
#include "odinternal/OdDbInternals.h"

#include <cassert>
#include <typeinfo>

OdDbDatabase::OdDbDatabase()
    : m_arena(std::make_unique<OdDbObjectArena>()), m_stubs(OdDbArenaAllocator<OdDbStub>(*m_arena))
{
    // members go in the reverse order of their declaration: the stubs, which lie in the
    // arena, before the arena
    assert(static_cast<const void*>(&m_arena) < static_cast<const void*>(&m_stubs));
    // The database registers itself among the live databases here and leaves that list first thing
    // on destruction.
    odLiveDatabases().add(this);
}

OdDbDatabase::~OdDbDatabase()
{
    odLiveDatabases().remove(this);
    for (auto& stub : m_stubs) {
        if (!stub.object)
            continue;
        assert(OdDbInternals::isInArena(*stub.object) == m_arena->owns(stub.object));
        // Objects built in the arena only have their destructor run, and their memory is freed
        // with the arena; the others are deleted one by one.
        if (OdDbInternals::isInArena(*stub.object))
            stub.object->~OdDbObject();   // its memory goes with the arena
        else
            delete stub.object;
    }
}

OdDbStub* OdDbDatabase::stubFor(OdDbHandle handle)
{
    if (handle.isNull())
        return nullptr;
    // A handle seen for the first time gets a new stub with no object, so an id can exist before
    // its object is read.
    return m_byHandle.findOrAdd(handle.value(), [&] { return &m_stubs.emplace_back(OdDbStub{this, handle, nullptr}); });
}

OdDbHandle OdDbDatabase::nextHandle()
{
    // Known handles are skipped, including those only referenced. Example: with the seed at 5,
    // handle 5 known and 6 free, the result is 6 and the seed moves to 7.
    while (m_byHandle.find(m_handseed.value()))
        ++m_handseed;
    OdDbHandle handle = m_handseed;
    ++m_handseed;
    return handle;
}

OdDbObjectId OdDbDatabase::addObject(OdDbObject* object, OdDbObjectId owner, OdDbHandle handle)
{
    OdDbStub* stub = nullptr;
    // While numbering is deferred, an object without a handle gets a stub with a null handle,
    // queued for numberDeferred.
    if (handle.isNull() && m_numberingDeferred) {
        stub = &m_stubs.emplace_back(OdDbStub{this, OdDbHandle(), nullptr});
        m_unnumbered.push_back(stub);
    } else {
        if (handle.isNull())
            handle = nextHandle();
        stub = stubFor(handle);
        if (stub->object)
            throw OdError(eInvalidInput, QStringLiteral("Handle %1 is used twice").arg(handle.ascii()));
    }
    stub->object = object;
    object->attach(stub);
    OdDbInternals::setOwner(*object, owner.stub());
    if (object->isInObjectsSection())
        m_objects.push_back(OdDbObjectId(stub));
    // Keeps the seed above any explicit handle; for example, adding handle 20 with the seed at 10
    // moves the seed to 21.
    if (!handle.isNull() && handle.value() >= m_handseed.value())
        m_handseed = OdDbHandle(handle.value() + 1);
    return OdDbObjectId(stub);
}

void OdDbInternals::numberDeferred(OdDbDatabase& database)
{
    database.m_numberingDeferred = false;
    for (OdDbStub* stub : database.m_unnumbered) {
        stub->handle = database.nextHandle();
        // Deferred stubs enter the handle map only now, each with a fresh handle taken after all
        // handles already in use.
        database.m_byHandle.findOrAdd(stub->handle.value(), [&] { return stub; });
    }
    database.m_unnumbered = {};
}

OdDbObjectId OdDbDatabase::getOdDbObjectId(const OdDbHandle& handle) const
{
    OdDbStub* stub = m_byHandle.find(handle.value());
    // A handle that is only referenced, with no object read, yields a null id.
    if (!stub || !stub->object)
        return {};
    return OdDbObjectId(stub);
}

OdDbObjectId OdDbDatabase::getTableId(const QString& tableName) const
{
    for (const auto& id : m_tables)
        if (id.isValid() && static_cast<OdDbSymbolTable*>(id.stub()->object)->tableName().compare(tableName, Qt::CaseInsensitive) == 0)
            return id;
    return {};
}

void OdDbInternals::setTableIds(OdDbDatabase& database)
{
    database.m_blockTable = database.getTableId(QStringLiteral("BLOCK_RECORD"));
    database.m_layerTable = database.getTableId(QStringLiteral("LAYER"));
    database.m_textStyleTable = database.getTableId(QStringLiteral("STYLE"));
    database.m_regAppTable = database.getTableId(QStringLiteral("APPID"));
    database.m_linetypeTable = database.getTableId(QStringLiteral("LTYPE"));
}

namespace {
OdDbSymbolTable* table(OdDbObjectId id) { return id.isValid() ? static_cast<OdDbSymbolTable*>(id.stub()->object) : nullptr; }
}

OdDbObjectId OdDbDatabase::getModelSpaceId() const
{
    auto* blocks = table(m_blockTable);
    return blocks ? blocks->getAt(OdDbBlockTableRecord::modelSpaceName()) : OdDbObjectId();
}

OdDbObjectId OdDbDatabase::getPaperSpaceId() const
{
    auto* blocks = table(m_blockTable);
    return blocks ? blocks->getAt(OdDbBlockTableRecord::paperSpaceName()) : OdDbObjectId();
}

OdDbObjectId OdDbDatabase::getClayer() const
{
    auto* layers = table(m_layerTable);
    if (!layers)
        return {};
    const OdDbObjectId current = layers->getAt(getSysVar(QStringLiteral("CLAYER")).toString());
    // A CLAYER that names no layer falls back to layer "0".
    return current.isNull() ? layers->getAt(QStringLiteral("0")) : current;
}

void OdDbDatabase::setClayer(OdDbObjectId layer)
{
    auto* record = layer.isValid() ? dynamic_cast<OdDbLayerTableRecord*>(layer.stub()->object) : nullptr;
    // Refuses a null id, an object that is not a layer, or a layer belonging to another database.
    if (!record || layer.database() != this)
        throw OdError(eInvalidInput, QStringLiteral("The current layer must be a layer of this drawing"));
    setSysVar(QStringLiteral("CLAYER"), record->getName());
}

const OdDbObjectIdArray& OdDbInternals::blockReferences(const OdDbDatabase& database, OdDbObjectId block)
{
    auto& index = database.m_referenceIndex;
    // The index is rebuilt over every stub whenever its valid flag has been cleared. The returned
    // array belongs to the index and stays valid until the next rebuild.
    if (!database.m_referenceIndexValid) {
        index.clear();
        // An exact class test (the class is final): this visits every object of the drawing.
        for (const auto& stub : database.m_stubs) {
            if (!stub.object || typeid(*stub.object) != typeid(OdDbBlockReference))
                continue;
            const auto* reference = static_cast<const OdDbBlockReference*>(stub.object);
            // Erased references and references without a block are left out of the index.
            if (!reference->isErased() && !reference->blockTableRecord().isNull())
                index[reference->blockTableRecord()].push_back(reference->objectId());
        }
        database.m_referenceIndexValid = true;
    }
    static const OdDbObjectIdArray none;
    const auto it = index.find(block);
    return it == index.end() ? none : it->second;
}

bool OdDbDatabase::computeExtents(OdGeExtents3d& extents) const
{
    const OdDbObjectId modelSpace = getModelSpaceId();
    if (!modelSpace.isValid())
        return false;
    OdGeExtents3d all;
    OdDbBlockExtents blocks;   // each block measured once for all its references
    for (const auto& id : static_cast<OdDbBlockTableRecord*>(modelSpace.stub()->object)->entityIds())
        blocks.addEntity(*static_cast<OdDbEntity*>(id.stub()->object), all);
    extents.addExt(all);
    // Returns false when model space is missing or no entity in it gave valid extents.
    return all.isValidExtents();
}

void OdDbDatabase::updateExt()
{
    OdGeExtents3d extents;
    // On failure, EXTMIN and EXTMAX keep their previous values.
    if (!computeExtents(extents))
        return;
    const auto asList = [](const OdGePoint3d& p) { return QVariantList{p.x, p.y, p.z}; };
    setSysVar(QStringLiteral("EXTMIN"), asList(extents.minPoint));
    setSysVar(QStringLiteral("EXTMAX"), asList(extents.maxPoint));
}
