#pragma once
// Direct access to the state of objects and databases, past the checks of their public
// members, for the reader, the writer and the database's own operations: the one
// friend of every class that has such state.
#if !__has_include(<odinternal/OdDbInternals.h>)
#error "odinternal/ holds the drawing database's own internals: outside platform/oda, use its public headers"
#endif
#include "odinternal/OdDbObjectArena.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbRawEntity.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDbText.h"
#include <type_traits>

struct OdDbInternals {
    // Objects
    static OdDbObject::XDataChain& xData(OdDbObject& object) { return object.m_xdata; }
    static void setOwner(OdDbObject& object, OdDbStub* owner) { object.m_owner = owner; }
    static void setExtensionDictionary(OdDbObject& object, OdDbStub* dictionary) { object.m_extensionDictionary = dictionary; }
    static void setErased(OdDbObject& object, bool erased) { object.m_erased = erased; }
    static OdDbSequenceEnd* closingSequenceEnd(OdDbObject& object) { return object.closingSequenceEnd(); }
    static bool isInArena(const OdDbObject& object) { return object.m_inArena; }

    static void setInPaperSpace(OdDbEntity& entity, bool inPaperSpace) { entity.m_paperSpace = inPaperSpace; }

    static int& verticalMode(OdDbText& text) { return text.m_vertical; }

    static const QString& blockName(const OdDbBlockReference& reference) { return reference.m_blockName; }
    static void setBlock(OdDbBlockReference& reference, OdDbStub* block) { reference.m_block = block; }
    static void appendAttribute(OdDbBlockReference& reference, OdDbObjectId id)
    {
        if (reference.m_attributes.empty())
            reference.m_attributes.reserve(4);   // room for a typical component's attributes at once
        reference.m_attributes.push_back(id);
    }

    static void appendSubEntity(OdDbRawEntity& entity, OdDbObjectId id) { entity.m_subEntities.push_back(id); }

    static void setDescription(OdDbBlockTableRecord& block, const QString& text) { block.m_description = text; }
    static void setOrigin(OdDbBlockTableRecord& block, const OdGePoint3d& origin) { block.m_origin = origin; }
    static void appendEntity(OdDbBlockTableRecord& block, OdDbObjectId id) { block.m_entities.push_back(id); }
    static void reserveEntities(OdDbBlockTableRecord& block, size_t count) { block.m_entities.reserve(count); }
    static void setLayout(OdDbBlockTableRecord& block, OdDbStub* layout) { block.m_layout = layout; }

    // A record joins its table directly (OdDbSymbolTable.cpp).
    static void appendRecord(OdDbSymbolTable& table, OdDbObjectId id);

    // Databases
    // A new object in the database's arena, freed with the database: it must join this
    // database through addObject, or be destroyed (not deleted) by whoever made it.
    template <class T, class... Args> static T* constructObject(OdDbDatabase& database, Args&&... args)
    {
        static_assert(std::is_base_of_v<OdDbObject, T>);
        static_assert(alignof(T) <= OdDbObjectArena::kAlignment, "the arena aligns for any object, no further");
        OdDbObjectArena& memory = *database.m_arena;
        T* object = new (memory.allocate(sizeof(T))) T(std::forward<Args>(args)...);
        object->m_inArena = true;
        static_cast<OdDbObject*>(object)->useArena(memory);
        return object;
    }
    // Memory that lasts as long as the database, for what the reader stores in objects.
    static OdDbObjectArena& arena(OdDbDatabase& database) { return *database.m_arena; }
    // Lets the objects read from a text take the memory of the parts the reader has
    // finished with: the database holds the text from now on, and the reader lends its
    // parts to the arena as it goes.
    static void holdLentText(OdDbDatabase& database, const QByteArray& text) { database.m_arena->holdLentText(text); }

    static void deferNumbering(OdDbDatabase& database) { database.m_numberingDeferred = true; }
    static bool numberingDeferred(const OdDbDatabase& database) { return database.m_numberingDeferred; }
    static void numberDeferred(OdDbDatabase& database);   // gives them handles, in the order they were made
    static const OdDbObjectIdArray& blockReferences(const OdDbDatabase& database, OdDbObjectId block);

    static OdDbRawTags& classes(OdDbDatabase& database) { return database.m_classes; }
    static const OdDbRawTags& classes(const OdDbDatabase& database) { return database.m_classes; }
    static OdDbObjectIdArray& objectsSection(OdDbDatabase& database) { return database.m_objects; }
    static const OdDbObjectIdArray& objectsSection(const OdDbDatabase& database) { return database.m_objects; }
    static std::vector<OdDbObjectId>& tables(OdDbDatabase& database) { return database.m_tables; }
    static const std::vector<OdDbObjectId>& tables(const OdDbDatabase& database) { return database.m_tables; }
    static void setTableIds(OdDbDatabase& database);   // finds the well-known tables among tables()
    static void setNamedObjectsDictionary(OdDbDatabase& database, OdDbObjectId id) { database.m_namedObjects = id; }
    static void setVersion(OdDbDatabase& database, const QString& version) { database.m_version = version; }
    static void setFileName(OdDbDatabase& database, const QString& name) { database.m_fileName = name; }
    static OdDbRawTags& trailingSections(OdDbDatabase& database) { return database.m_otherSections; }
    static const OdDbRawTags& trailingSections(const OdDbDatabase& database) { return database.m_otherSections; }
    static OdDbDatabase::Stubs& stubs(OdDbDatabase& database) { return database.m_stubs; }
    static const OdDbDatabase::Stubs& stubs(const OdDbDatabase& database) { return database.m_stubs; }
};
