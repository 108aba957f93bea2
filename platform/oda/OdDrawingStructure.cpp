/*
 * Builds the minimum structure a drawing needs. That means the symbol tables in DXF order, default
 * records, model and paper space blocks, and the root dictionary with its group and layout
 * dictionaries. It also adds layout objects for spaces that lack one and reserves handles. Each
 * step adds only what is missing, so odEnsureDrawingStructure can run on a database that was read
 * from a file as well as on an empty one. Tables stay sorted by tableRank. reserve gives block
 * begin and end markers and SEQEND markers handles that no object receives, unless numbering is
 * deferred.
 */
#include "platform/oda/OdDrawingStructure.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbRawEntity.h"
#include "platform/oda/OdDbRawObject.h"
#include "platform/oda/OdDbRegAppTableRecord.h"
#include "platform/oda/OdDbTextStyleTableRecord.h"
#include "odinternal/OdDbInternals.h"
#include <algorithm>

namespace {
const char* const kTableOrder[] = {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"};

// Returns the position in kTableOrder; any other name ranks 9, after all known tables.
int tableRank(const QString& name)
{
    for (int i = 0; i < 9; ++i)
        if (name == QLatin1String(kTableOrder[i]))
            return i;
    return 9;
}

OdDbSymbolTable* tableOf(OdDbObjectId id) { return static_cast<OdDbSymbolTable*>(id.stub()->object); }

// Does nothing when the table already has a record of that name. Otherwise it names the record,
// adds it to the database owned by the table and appends it to the table's record order.
template <class Record>
void ensureRecord(OdDbDatabase& db, const QString& tableName, const QString& name, OdSmartPtr<Record> record)
{
    OdDbSymbolTable* table = odEnsureTable(db, tableName);
    if (table->has(name))
        return;
    record->setName(name);
    const OdDbObjectId id = db.addObject(record.get(), table->objectId());
    OdDbInternals::appendRecord(*table, id);
}

void ensureRawRecord(OdDbDatabase& db, const QString& tableName, const QString& name,
                     std::initializer_list<std::pair<int, const char*>> tags)
{
    // The record is built before the existence check and carries the given tags as its fields.
    auto record = OdDbRawSymbolTableRecord::createObject(tableName);
    for (const auto& [code, value] : tags)
        record->extraTags().append(code, value);
    ensureRecord(db, tableName, name, record);
}

OdDbDictionary* ensureDictionary(OdDbDatabase& db, OdDbDictionary* parent, const QString& name)
{
    const OdDbObjectId existing = parent->getAt(name);
    // An existing entry is returned cast. The result is null when the entry is not a dictionary,
    // which the caller checks before making layouts.
    if (existing.isValid())
        return dynamic_cast<OdDbDictionary*>(existing.stub()->object);
    auto dictionary = OdDbDictionary::createObject();
    const OdDbObjectId id = db.addObject(dictionary.get(), parent->objectId());
    parent->objectId().openObjectAs<OdDbDictionary>(OdDb::kForWrite)->setAt(name, id);
    return dictionary.get();
}

// A layout object for a space without one.
void addLayout(OdDbDatabase& db, OdDbDictionary* layouts, OdDbBlockTableRecord* space, int tabOrder)
{
    // Model space is named "Model", and other spaces "LayoutN" with N the tab order. N is raised
    // until the name is free: tab order 1 with "Layout1" taken gives "Layout2".
    QString name = space->isModelSpace() ? QStringLiteral("Model") : QStringLiteral("Layout%1").arg(tabOrder);
    for (int n = tabOrder + 1; layouts->has(name); ++n)
        name = QStringLiteral("Layout%1").arg(n);
    auto layout = OdDbRawObject::createObject(QStringLiteral("LAYOUT"));
    OdDbRawTags& tags = layout->extraTags();
    // Fixed plot settings for A4; only group 70 differs between model and paper space.
    const std::pair<int, const char*> plotSettings[] = {
        {100, "AcDbPlotSettings"}, {1, ""}, {4, "A4"}, {6, ""}, {40, "7.5"}, {41, "20.0"}, {42, "7.5"}, {43, "20.0"},
        {44, "210.0"}, {45, "297.0"}, {46, "0.0"}, {47, "0.0"}, {48, "0.0"}, {49, "0.0"}, {140, "0.0"}, {141, "0.0"},
        {142, "1.0"}, {143, "1.0"}, {70, space->isModelSpace() ? "1712" : "688"}, {72, "1"}, {73, "0"}, {74, "5"},
        {7, ""}, {75, "16"}, {76, "0"}, {77, "2"}, {78, "300"}, {147, "1.0"}, {148, "0.0"}, {149, "0.0"},
        {100, "AcDbLayout"}};
    for (const auto& [code, value] : plotSettings)
        tags.append(code, value);
    // The layout's name (1) follows the plot settings, then come its tab order (71) and the layout
    // fields.
    tags.append(1, name.toStdString());
    const std::pair<int, const char*> layoutFields[] = {
        {70, "1"}, {10, "0.0"}, {20, "0.0"}, {11, "420.0"}, {21, "297.0"}, {12, "0.0"}, {22, "0.0"}, {32, "0.0"},
        {14, "0.0"}, {24, "0.0"}, {34, "0.0"}, {15, "0.0"}, {25, "0.0"}, {35, "0.0"}, {146, "0.0"}, {13, "0.0"},
        {23, "0.0"}, {33, "0.0"}, {16, "1.0"}, {26, "0.0"}, {36, "0.0"}, {17, "0.0"}, {27, "1.0"}, {37, "0.0"}, {76, "0"}};
    tags.append(71, std::to_string(tabOrder));
    for (const auto& [code, value] : layoutFields)
        tags.append(code, value);
    // Group 330 points back at the space's block record. After the dictionary entry is made,
    // setLayout links the block to the new layout.
    tags.append(330, space->handle().ascii().toStdString());
    const OdDbObjectId id = db.addObject(layout.get(), layouts->objectId());
    layouts->objectId().openObjectAs<OdDbDictionary>(OdDb::kForWrite)->setAt(name, id);
    OdDbInternals::setLayout(*space, id.stub());
}

void reserve(OdDbDatabase& db, OdDbHandle& handle)
{
    if (OdDbInternals::numberingDeferred(db))
        return;   // reserved with the drawing's structure once the file is read
    // A handle that is null or already held by an object is replaced with the next free handle. A
    // handle read from the file and still unused is kept.
    if (handle.isNull() || db.stubFor(handle)->object)
        handle = db.nextHandle();
    db.stubFor(handle);   // reserved: never given to an object
}
}

OdDbSymbolTable* odEnsureTable(OdDbDatabase& db, const QString& tableName)
{
    const OdDbObjectId existing = db.getTableId(tableName);
    if (existing.isValid())
        return tableOf(existing);
    auto table = OdDbSymbolTable::createObject();
    table->setTableName(tableName);
    const OdDbObjectId id = db.addObject(table.get(), {});
    auto& tables = OdDbInternals::tables(db);
    // The new table is inserted before the first table that ranks higher, so it follows existing
    // tables of equal rank. For example, adding STYLE to VPORT, LTYPE, BLOCK_RECORD places it
    // before BLOCK_RECORD.
    const auto at = std::find_if(tables.begin(), tables.end(),
                                 [&](OdDbObjectId t) { return tableRank(tableOf(t)->tableName()) > tableRank(tableName); });
    tables.insert(at, id);
    // The database's table ids are refreshed after the list changes.
    OdDbInternals::setTableIds(db);
    return table.get();
}

OdDbBlockTableRecord* odAddBlock(OdDbDatabase& db, const QString& name)
{
    OdDbSymbolTable* blocks = odEnsureTable(db, QStringLiteral("BLOCK_RECORD"));
    auto block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    const OdDbObjectId id = db.addObject(block.get(), blocks->objectId());
    OdDbInternals::appendRecord(*blocks, id);
    // Each new block gets reserved handles for its begin and end markers.
    reserve(db, block->blockBegin().beginHandle);
    reserve(db, block->blockBegin().endHandle);
    return block.get();
}

namespace {
void ensureTablesBlocksAndDictionaries(OdDbDatabase& db)
{
    for (const char* table : kTableOrder)
        odEnsureTable(db, QLatin1String(table));
    // Default records. The *Active viewport, the three line types and the Standard dimension style
    // are raw tag records. Layer 0, text style Standard and application ACAD are typed records.
    ensureRawRecord(db, QStringLiteral("VPORT"), QStringLiteral("*Active"),
                    {{10, "0.0"}, {20, "0.0"}, {11, "1.0"}, {21, "1.0"}, {12, "0.0"}, {22, "0.0"}, {40, "100.0"}, {41, "1.5"}});
    ensureRawRecord(db, QStringLiteral("LTYPE"), QStringLiteral("ByBlock"), {{3, ""}, {72, "65"}, {73, "0"}, {40, "0.0"}});
    ensureRawRecord(db, QStringLiteral("LTYPE"), QStringLiteral("ByLayer"), {{3, ""}, {72, "65"}, {73, "0"}, {40, "0.0"}});
    ensureRawRecord(db, QStringLiteral("LTYPE"), QStringLiteral("Continuous"), {{3, "Solid line"}, {72, "65"}, {73, "0"}, {40, "0.0"}});
    ensureRecord(db, QStringLiteral("LAYER"), QStringLiteral("0"), OdDbLayerTableRecord::createObject());
    ensureRecord(db, QStringLiteral("STYLE"), QStringLiteral("Standard"), OdDbTextStyleTableRecord::createObject());
    ensureRecord(db, QStringLiteral("APPID"), QStringLiteral("ACAD"), OdDbRegAppTableRecord::createObject());
    ensureRawRecord(db, QStringLiteral("DIMSTYLE"), QStringLiteral("Standard"), {});

    OdDbSymbolTable* blocks = odEnsureTable(db, QStringLiteral("BLOCK_RECORD"));
    // Model and paper space are looked up by name before they are added, so a drawing that already
    // has them keeps its blocks.
    if (!blocks->has(OdDbBlockTableRecord::modelSpaceName()))
        odAddBlock(db, OdDbBlockTableRecord::modelSpaceName());
    if (!blocks->has(OdDbBlockTableRecord::paperSpaceName()))
        odAddBlock(db, OdDbBlockTableRecord::paperSpaceName());

    if (!db.getNamedObjectsDictionaryId().isValid()) {
        auto root = OdDbDictionary::createObject();
        const OdDbObjectId id = db.addObject(root.get(), {});
        auto& objects = OdDbInternals::objectsSection(db);
        // The new dictionary is moved to the front of the objects section, wherever addObject
        // placed it.
        objects.erase(std::remove(objects.begin(), objects.end(), id), objects.end());
        objects.insert(objects.begin(), id);   // the root dictionary comes first
        OdDbInternals::setNamedObjectsDictionary(db, id);
    }
    auto* root = static_cast<OdDbDictionary*>(db.getNamedObjectsDictionaryId().stub()->object);
    ensureDictionary(db, root, QStringLiteral("ACAD_GROUP"));
    OdDbDictionary* layouts = ensureDictionary(db, root, QStringLiteral("ACAD_LAYOUT"));

    int tabOrder = 0;
    for (const auto& id : blocks->recordIds()) {
        auto* block = static_cast<OdDbBlockTableRecord*>(id.stub()->object);
        // Every block's marker handles are reserved, including blocks read from the file.
        reserve(db, block->blockBegin().beginHandle);
        reserve(db, block->blockBegin().endHandle);
        // Layouts are made only for layout blocks that lack one. Model space gets tab 0, and each
        // paper space given a new layout gets the next number. Spaces that already have layouts
        // are not counted.
        if (block->isLayout() && layouts && !block->getLayoutId().isValid())
            addLayout(db, layouts, block, block->isModelSpace() ? 0 : ++tabOrder);
    }
}

// The SEQEND markers closing attributes and vertices carry handles too.
void numberSequenceEnd(OdDbDatabase& db, OdDbObject& object)
{
    // Only markers without a handle get one reserved.
    if (OdDbSequenceEnd* end = OdDbInternals::closingSequenceEnd(object))
        if (end->handle.isNull())
            reserve(db, end->handle);
}
}

void odEnsureDrawingStructure(OdDbDatabase& db)
{
    ensureTablesBlocksAndDictionaries(db);
    auto& stubs = OdDbInternals::stubs(db);
    for (size_t i = 0, count = stubs.size(); i < count; ++i)   // reserving adds slots: only those present at the start
        if (stubs[i].object)
            numberSequenceEnd(db, *stubs[i].object);
}

// Reserves handles only for the markers of the given objects instead of scanning every stub.
void odEnsureDrawingStructure(OdDbDatabase& db, std::span<OdDbObject* const> sequenceEndsToNumber)
{
    ensureTablesBlocksAndDictionaries(db);
    for (OdDbObject* object : sequenceEndsToNumber)
        numberSequenceEnd(db, *object);
}

std::unique_ptr<OdDbDatabase> OdDbDatabase::createEmpty()
{
    auto db = std::make_unique<OdDbDatabase>();
    odEnsureDrawingStructure(*db);
    // Layer 0 exists by this point, so the header gains CLAYER with code 8 and the value "0".
    db->setSysVar(QStringLiteral("CLAYER"), QStringLiteral("0"));
    return db;
}
