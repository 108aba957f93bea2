// The in-memory object model: ids and handles, open modes, XData, tables,
// dictionaries, block references with attributes, system variables.
#include "platform/oda/OdDbAdsName.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbCircle.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbRegAppTableRecord.h"
#include "platform/oda/OdDbXrecord.h"
#include <gtest/gtest.h>

namespace {

// Wraps id.openObjectAs<T> with read mode as the default. The returned smart pointer keeps the
// object open until its last holder goes.
template <class T> OdSmartPtr<T> open(OdDbObjectId id, OdDb::OpenMode mode = OdDb::kForRead)
{
    return id.openObjectAs<T>(mode);
}

// Opens the block for write only for the append and returns the id the new line gets there.
OdDbObjectId addLine(OdDbObjectId block, OdGePoint3d a, OdGePoint3d b)
{
    auto line = OdDbLine::createObject();
    line->setStartPoint(a);
    line->setEndPoint(b);
    return open<OdDbBlockTableRecord>(block, OdDb::kForWrite)->appendOdDbEntity(line);
}

// Adds a named block record to the block table, which is opened for write just for this call.
OdDbObjectId addBlock(OdDbDatabase& db, const QString& name)
{
    auto block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    return open<OdDbSymbolTable>(db.getBlockTableId(), OdDb::kForWrite)->add(block);
}

// Places a reference to block inside owner, which may be a space or another block, with no
// attributes made.
OdDbObjectId addReference(OdDbObjectId owner, OdDbObjectId block, OdGePoint3d at)
{
    auto reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(block);
    reference->setPosition(at);
    return open<OdDbBlockTableRecord>(owner, OdDb::kForWrite)->appendOdDbEntity(reference);
}

// Passes only when action throws an OdError whose code equals code. No throw records a failure,
// and a different code fails the comparison. Exceptions of any other type are not caught here.
void expectError(OdResult code, const std::function<void()>& action)
{
    try {
        action();
        ADD_FAILURE() << "no error, expected code " << code;
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), code) << error.what();
    }
}

} // namespace

TEST(ObjectModel, NewDrawingHasTheStandardTablesBlocksAndDictionaries)
{
    auto db = OdDbDatabase::createEmpty();
    EXPECT_TRUE(open<OdDbBlockTableRecord>(db->getModelSpaceId())->isModelSpace());
    EXPECT_TRUE(open<OdDbBlockTableRecord>(db->getPaperSpaceId())->isPaperSpace());
    EXPECT_TRUE(open<OdDbSymbolTable>(db->getLayerTableId())->has(QStringLiteral("0")));
    EXPECT_TRUE(open<OdDbSymbolTable>(db->getRegAppTableId())->has(QStringLiteral("acad")));
    EXPECT_TRUE(open<OdDbSymbolTable>(db->getTextStyleTableId())->has(QStringLiteral("Standard")));
    auto nod = open<OdDbDictionary>(db->getNamedObjectsDictionaryId());
    EXPECT_TRUE(nod->has(QStringLiteral("ACAD_GROUP")));
    // A new drawing's layout dictionary holds exactly two entries.
    EXPECT_EQ(open<OdDbDictionary>(nod->getAt(QStringLiteral("ACAD_LAYOUT")))->numEntries(), 2u);
    // The variable name is accepted in lower case, and a new drawing's current layer is 0.
    EXPECT_EQ(db->getSysVar(QStringLiteral("clayer")).toString(), QStringLiteral("0"));
}

TEST(ObjectModel, HandlesReadAsHexadecimalTextAndFindTheirObjects)
{
    // Handle text is parsed as hexadecimal whatever its case, while ascii() writes upper-case
    // digits.
    EXPECT_EQ(OdDbHandle(QStringLiteral("1a2f")).value(), 0x1a2fu);
    EXPECT_EQ(OdDbHandle(0x1a2f).ascii(), QStringLiteral("1A2F"));
    // Non-hexadecimal text and empty text both give a null handle rather than throwing.
    EXPECT_TRUE(OdDbHandle(QStringLiteral("xyz")).isNull());
    EXPECT_TRUE(OdDbHandle(QString()).isNull());

    auto db = OdDbDatabase::createEmpty();
    const OdDbObjectId line = addLine(db->getModelSpaceId(), {0, 0, 0}, {1, 1, 0});
    // Looking up by the handle or by its text form finds the same id, and a handle no object uses
    // gives a null id.
    EXPECT_EQ(db->getOdDbObjectId(line.handle()), line);
    EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(line.handle().ascii())), line);
    EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(0xFFFFFF)).isNull());
    EXPECT_EQ(line.database(), db.get());
    // Ids found by separate lookups hash alike, so they can serve as keys in hashed containers.
    EXPECT_EQ(std::hash<OdDbObjectId>()(line), std::hash<OdDbObjectId>()(db->getOdDbObjectId(line.handle())));
}

TEST(ObjectModel, OpenModesAreEnforced)
{
    auto db = OdDbDatabase::createEmpty();
    const OdDbObjectId id = addLine(db->getModelSpaceId(), {0, 0, 0}, {1, 0, 0});

    // Opened for read, every setter and erase throws eNotOpenForWrite until upgradeOpen is called.
    auto line = open<OdDbLine>(id);
    expectError(eNotOpenForWrite, [&] { line->setLayer(QStringLiteral("X")); });
    expectError(eNotOpenForWrite, [&] { line->setXData({{1001, u"ACAD"}}); });
    expectError(eNotOpenForWrite, [&] { line->erase(); });
    // upgradeOpen makes the same pointer writable without opening the object again.
    line->upgradeOpen();
    line->setLayer(QStringLiteral("X"));
    EXPECT_EQ(line->layer(), QStringLiteral("X"));

    // openObjectAs throws on a kind mismatch, while tryOpenObjectAs returns null; choose between
    // them by whether a mismatch is an error.
    expectError(eWrongObjectType, [&] { id.openObjectAs<OdDbCircle>(); });
    EXPECT_TRUE(id.tryOpenObjectAs<OdDbCircle>().isNull());
    expectError(eNullObjectId, [&] { OdDbObjectId().openObject(); });
}

TEST(ObjectModel, SmartPointersCountHoldersAndCloseTheObject)
{
    auto db = OdDbDatabase::createEmpty();
    const OdDbObjectId id = addLine(db->getModelSpaceId(), {0, 0, 0}, {1, 0, 0});
    OdDbObject* object = nullptr;
    {
        // Three holders share one object: a write open, a read open and a cast. Each holder adds
        // one to the count.
        OdDbObjectPtr first = id.openObject(OdDb::kForWrite);
        object = first.get();
        OdDbObjectPtr second = id.openObject();
        OdDbEntityPtr third = first.cast<OdDbEntity>();
        EXPECT_EQ(object->numRefs(), 3);
        EXPECT_TRUE(object->isWriteEnabled());   // a read open does not take write access away
    }
    // Once all holders are gone the count is zero and the object is back to kNotOpen. The raw
    // pointer still works because the database, not the holders, owns the object.
    EXPECT_EQ(object->numRefs(), 0);
    EXPECT_EQ(object->openMode(), OdDb::kNotOpen);
}

TEST(ObjectModel, ErasedObjectsOpenOnlyWhenAskedAndDropOutOfIterations)
{
    auto db = OdDbDatabase::createEmpty();
    const OdDbObjectId keep = addLine(db->getModelSpaceId(), {0, 0, 0}, {1, 0, 0});
    const OdDbObjectId gone = addLine(db->getModelSpaceId(), {0, 0, 0}, {2, 0, 0});
    // Erasing marks the object rather than removing it: the id stays valid and knows it was
    // erased.
    gone.openObject(OdDb::kForWrite)->erase();
    EXPECT_TRUE(gone.isErased());
    EXPECT_TRUE(gone.isValid());
    // A plain open of an erased object throws eWasErased; passing true as the second argument
    // opens it anyway.
    expectError(eWasErased, [&] { gone.openObject(); });
    EXPECT_TRUE(gone.openObject(OdDb::kForRead, true)->isErased());
    // entityIds skips erased entities and entityIds(true) includes them, so model space shows one
    // line and two.
    EXPECT_EQ(open<OdDbBlockTableRecord>(db->getModelSpaceId())->entityIds(), OdDbObjectIdArray{keep});
    EXPECT_EQ(open<OdDbBlockTableRecord>(db->getModelSpaceId())->entityIds(true).size(), 2u);
}

TEST(ObjectModel, XDataIsKeptPerApplicationInOrder)
{
    auto db = OdDbDatabase::createEmpty();
    auto line = open<OdDbLine>(addLine(db->getModelSpaceId(), {}, {1, 0, 0}), OdDb::kForWrite);
    // Each chain must start with group 1001 and the application name. Setting it replaces that
    // application's chain only.
    line->setXData({{1001, u"RUR_VX"}, {1000, u"A\x0c" u"B"}, {1070, 3}, {1040, 2.5}});
    line->setXData({{1001, u"RUR_VX_WIRE"}, {1005, OdDbHandle(0x2A)}, {1010, OdGePoint3d{1, 2, 3}}});
    line->setXData({{1001, u"RUR_VX"}, {1000, u"C"}});   // replaces only its own application

    // Applications are listed in the order first set, and replacing RUR_VX's chain leaves it in
    // first place.
    EXPECT_EQ(line->xDataApps(), (QStringList{QStringLiteral("RUR_VX"), QStringLiteral("RUR_VX_WIRE")}));
    // Application lookup ignores case.
    const OdDbTypedValues vx = line->xData(QStringLiteral("rur_vx"));
    ASSERT_EQ(vx.size(), 2u);
    EXPECT_EQ(vx[0].code(), 1001);
    EXPECT_EQ(vx[1].string(), QStringLiteral("C"));
    const OdDbTypedValues wire = line->xData(QStringLiteral("RUR_VX_WIRE"));
    ASSERT_EQ(wire.size(), 3u);
    EXPECT_EQ(wire[1].handle(), OdDbHandle(0x2A));
    EXPECT_EQ(wire[2].point(), (OdGePoint3d{1, 2, 3}));

    // A chain holding only the name removes that application's XData.
    line->setXData({{1001, u"RUR_VX_WIRE"}});
    EXPECT_FALSE(line->hasXData(QStringLiteral("RUR_VX_WIRE")));
    EXPECT_TRUE(line->xData(QStringLiteral("NONE")).empty());
    // A chain with no leading 1001 is rejected, and so is a group code outside the XData range,
    // such as 8.
    expectError(eInvalidInput, [&] { line->setXData({{1000, u"no application"}}); });
    expectError(eInvalidInput, [&] { line->setXData({{1001, u"APP"}, {8, u"not XData"}}); });
}

TEST(ObjectModel, SymbolTablesAddFindAndRefuseDuplicates)
{
    auto db = OdDbDatabase::createEmpty();
    auto apps = open<OdDbSymbolTable>(db->getRegAppTableId(), OdDb::kForWrite);
    auto app = OdDbRegAppTableRecord::createObject();
    app->setName(QStringLiteral("RUR_VX"));
    const OdDbObjectId id = apps->add(app);
    // Record lookup by name ignores case.
    EXPECT_EQ(apps->getAt(QStringLiteral("rur_vx")), id);
    auto twin = OdDbRegAppTableRecord::createObject();
    twin->setName(QStringLiteral("RUR_VX"));
    // A second record with a name already present is refused, and so is a record with no name at
    // all.
    expectError(eDuplicateRecordName, [&] { apps->add(twin); });
    expectError(eInvalidInput, [&] { apps->add(OdDbRegAppTableRecord::createObject()); });

    auto layers = open<OdDbSymbolTable>(db->getLayerTableId());
    // A table opened for read refuses add, just as entities do.
    expectError(eNotOpenForWrite, [&] {
        auto layer = OdDbLayerTableRecord::createObject();
        layer->setName(QStringLiteral("L"));
        layers->add(layer);
    });
}

TEST(ObjectModel, DictionariesKeepEntriesInOrderAndXrecordsTheirChains)
{
    auto db = OdDbDatabase::createEmpty();
    auto nod = open<OdDbDictionary>(db->getNamedObjectsDictionaryId(), OdDb::kForWrite);
    auto sub = OdDbDictionary::createObject();
    // setAt returns the id the added object gets, and the dictionary becomes that object's owner.
    const OdDbObjectId subId = nod->setAt(QStringLiteral("ESQ_VIRTUAL_VX"), sub);
    auto subDict = open<OdDbDictionary>(subId, OdDb::kForWrite);
    // Entries are added as B, A, C; entries() keeps that insertion order rather than sorting.
    for (const char16_t* name : {u"B", u"A", u"C"}) {
        auto record = OdDbXrecord::createObject();
        record->setFromRbChain({{1, u"x"}, {2, QString::fromUtf16(name)}, {10, OdGePoint3d{1, 2, 0}}});
        subDict->setAt(QString::fromUtf16(name), record);
    }
    QStringList names;
    for (const auto& entry : subDict->entries())
        names << entry.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")}));
    // Entry lookup ignores case, and the xrecord's owner is the sub-dictionary it was set into.
    auto a = open<OdDbXrecord>(subDict->getAt(QStringLiteral("a")));
    EXPECT_EQ(a->rbChain().at(1).string(), QStringLiteral("A"));
    EXPECT_EQ(a->ownerId(), subId);
    // remove reports true only when an entry was there, so a second removal of the same name gives
    // false.
    EXPECT_TRUE(subDict->remove(QStringLiteral("A")));
    EXPECT_FALSE(subDict->remove(QStringLiteral("A")));
    EXPECT_TRUE(subDict->getAt(QStringLiteral("A")).isNull());
}

TEST(ObjectModel, BlockReferencesCarryAttributesAndAreFoundFromTheirBlock)
{
    auto db = OdDbDatabase::createEmpty();
    const OdDbObjectId block = addBlock(*db, QStringLiteral("BORNE1"));
    {
        auto definition = OdDbAttributeDefinition::createObject();
        definition->setTag(QStringLiteral("NUMERO"));
        definition->setPrompt(QStringLiteral("Number?"));
        definition->setTextString(QStringLiteral("1"));
        definition->setPosition({1, 0, 0});
        definition->setHeight(3);
        definition->setInvisible(true);
        open<OdDbBlockTableRecord>(block, OdDb::kForWrite)->appendOdDbEntity(definition);
    }
    const OdDbObjectId outer = addBlock(*db, QStringLiteral("OUTER"));
    const OdDbObjectId nested = addReference(outer, block, {});
    const OdDbObjectId direct = addReference(db->getModelSpaceId(), block, {10, 20, 0});
    const OdDbObjectId viaOuter = addReference(db->getModelSpaceId(), outer, {});

    auto reference = open<OdDbBlockReference>(direct, OdDb::kForWrite);
    // Mirrors an insert: one attribute is made per attribute definition and placed through the
    // reference's placement.
    for (const auto& defId : open<OdDbBlockTableRecord>(block)->attributeDefinitionIds()) {
        auto attribute = OdDbAttribute::createObject();
        attribute->setAttributeFromBlock(*open<OdDbAttributeDefinition>(defId), reference->placement());
        reference->appendAttribute(attribute);
    }
    ASSERT_EQ(reference->attributeIds().size(), 1u);
    auto attribute = open<OdDbAttribute>(reference->attributeIds()[0]);
    EXPECT_EQ(attribute->tag(), QStringLiteral("NUMERO"));
    EXPECT_EQ(attribute->textString(), QStringLiteral("1"));
    EXPECT_TRUE(attribute->isInvisible());
    EXPECT_EQ(attribute->height(), 3);
    // The definition sits at 1,0,0 in the block and the reference at 10,20,0 with no rotation or
    // scale, so the attribute lands at 11,20,0.
    EXPECT_EQ(attribute->position(), (OdGePoint3d{11, 20, 0}));
    EXPECT_EQ(attribute->ownerId(), direct);

    auto definition = open<OdDbBlockTableRecord>(block);
    // With true, only references made straight to BORNE1 are listed, whether in OUTER or in model
    // space. With false, viaOuter is added as well, because it reaches BORNE1 through OUTER.
    EXPECT_EQ(definition->getBlockReferenceIds(true), (OdDbObjectIdArray{nested, direct}));
    EXPECT_EQ(definition->getBlockReferenceIds(false), (OdDbObjectIdArray{nested, direct, viaOuter}));

    // Erasing a reference also erases its attributes, and the reference drops out of its block's
    // list.
    reference->erase();
    EXPECT_TRUE(attribute->isErased());
    EXPECT_EQ(definition->getBlockReferenceIds(true), (OdDbObjectIdArray{nested}));
}

TEST(ObjectModel, SystemVariablesCurrentLayerAndSessionValues)
{
    auto db = OdDbDatabase::createEmpty();
    auto layer = OdDbLayerTableRecord::createObject();
    layer->setName(QStringLiteral("PAGE1"));
    const OdDbObjectId page = open<OdDbSymbolTable>(db->getLayerTableId(), OdDb::kForWrite)->add(layer);

    // CLAYER is matched to a layer name without regard to case and stores the record's own
    // spelling, which is PAGE1.
    EXPECT_TRUE(db->setSysVar(QStringLiteral("clayer"), QStringLiteral("page1")));
    EXPECT_EQ(db->getSysVar(QStringLiteral("CLAYER")).toString(), QStringLiteral("PAGE1"));
    EXPECT_EQ(db->getClayer(), page);
    // A layer that does not exist is refused, and the current value stays.
    EXPECT_FALSE(db->setSysVar(QStringLiteral("CLAYER"), QStringLiteral("MISSING")));
    // A leading $ in the name, as in DXF headers, is accepted.
    EXPECT_EQ(db->getSysVar(QStringLiteral("$CLAYER")).toString(), QStringLiteral("PAGE1"));

    // These variables are not held in a table; they start at 0 and keep what is set.
    EXPECT_EQ(db->getSysVar(QStringLiteral("SAVEFILTERINDEX")).toInt(), 0);
    EXPECT_TRUE(db->setSysVar(QStringLiteral("savefilterindex"), 4));
    EXPECT_EQ(db->getSysVar(QStringLiteral("SAVEFILTERINDEX")).toInt(), 4);
    EXPECT_TRUE(db->setSysVar(QStringLiteral("THUMBSIZE"), 2));
    EXPECT_TRUE(db->setSysVar(QStringLiteral("CMDECHO"), 0));
    EXPECT_EQ(db->getSysVar(QStringLiteral("CMDECHO")).toInt(), 0);
    // An unknown name gives an invalid QVariant rather than an error.
    EXPECT_FALSE(db->getSysVar(QStringLiteral("NOSUCHVAR")).isValid());

    auto circle = OdDbCircle::createObject();
    circle->setCenter({5, 5, 0});
    circle->setRadius(2);
    open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(circle);
    addLine(db->getModelSpaceId(), {-1, 0, 0}, {0, 1, 0});
    // updateExt recomputes the extents. The circle spans 3 to 7 on both axes and the line spans
    // -1..0 on x and 0..1 on y, so the minimum is -1,0,0 and the maximum is 7,7,0.
    db->updateExt();
    EXPECT_EQ(db->getSysVar(QStringLiteral("EXTMIN")).toList(), (QVariantList{-1.0, 0.0, 0.0}));
    EXPECT_EQ(db->getSysVar(QStringLiteral("EXTMAX")).toList(), (QVariantList{7.0, 7.0, 0.0}));
}

TEST(ObjectModel, EntityNamesTravelAsTwoIntegers)
{
    auto db = OdDbDatabase::createEmpty();
    const OdDbObjectId id = addLine(db->getModelSpaceId(), {}, {1, 0, 0});
    // odGetAdsName fills two 64-bit integers, and odGetObjectId turns them back into the same id.
    int64_t name[2];
    odGetAdsName(name, id);
    OdDbObjectId back;
    EXPECT_TRUE(odGetObjectId(back, name));
    EXPECT_EQ(back, id);
    // A pair that holds the real handle but a different first value is refused, and back is reset
    // to null.
    const int64_t bogus[2] = {12345, int64_t(id.handle().value())};
    EXPECT_FALSE(odGetObjectId(back, bogus));
    EXPECT_TRUE(back.isNull());
}

TEST(ObjectModel, AnEntityAppendedToASpaceStaysThereThroughASave)
{
    // The DXF versions include AC1009, and the round trip runs through bytes in memory.
    for (const char* version : {"AC1009", "AC1015", "AC1032"}) {
        SCOPED_TRACE(version);
        auto db = OdDbDatabase::createEmpty();
        addLine(db->getPaperSpaceId(), {0, 0, 0}, {1, 0, 0});
        addLine(db->getModelSpaceId(), {0, 0, 0}, {2, 0, 0});
        addLine(db->getModelSpaceId(), {0, 0, 0}, {3, 0, 0});
        // One line in paper space and two in model space must each come back in their own space.
        const auto back = odReadDxfData(odWriteDxfData(*db, QString::fromLatin1(version)), QStringLiteral("spaces.dxf"));
        EXPECT_EQ(open<OdDbBlockTableRecord>(back->getPaperSpaceId())->entityIds().size(), 1u);
        EXPECT_EQ(open<OdDbBlockTableRecord>(back->getModelSpaceId())->entityIds().size(), 2u);
    }
}
