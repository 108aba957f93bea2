// Operations between drawings and on a drawing: audit with fixing, wblock, insert,
// wblockCloneObjects, explode; and new drawings of every version open in ezdxf.
#include "OdaTestSupport.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbCircle.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbPolyline.h"
#include "platform/oda/OdDbRegAppTableRecord.h"
#include "platform/oda/OdDbText.h"
#include "platform/oda/OdDbXrecord.h"
#include "tests/support/EzdxfAudit.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Opens a block record by id, for read by default; the object stays open while the pointer is
// held.
OdDbBlockTableRecordPtr block(OdDbObjectId id, OdDb::OpenMode mode = OdDb::kForRead)
{
    return id.openObjectAs<OdDbBlockTableRecord>(mode);
}

// Adds a layer with the given color index and returns its record id.
OdDbObjectId addLayer(OdDbDatabase& db, const QString& name, int color)
{
    auto layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    layer->setColorIndex(color);
    return db.getLayerTableId().openObjectAs<OdDbSymbolTable>(OdDb::kForWrite)->add(layer);
}

void addApp(OdDbDatabase& db, const QString& name)
{
    auto app = OdDbRegAppTableRecord::createObject();
    app->setName(name);
    db.getRegAppTableId().openObjectAs<OdDbSymbolTable>(OdDb::kForWrite)->add(app);
}

OdDbObjectId addBlock(OdDbDatabase& db, const QString& name)
{
    auto record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    return db.getBlockTableId().openObjectAs<OdDbSymbolTable>(OdDb::kForWrite)->add(record);
}

// The layer defaults to 0, which every new drawing has.
OdDbObjectId addLine(OdDbObjectId owner, OdGePoint3d a, OdGePoint3d b, const QString& layer = QStringLiteral("0"))
{
    auto line = OdDbLine::createObject();
    line->setStartPoint(a);
    line->setEndPoint(b);
    line->setLayer(layer);
    return block(owner, OdDb::kForWrite)->appendOdDbEntity(line);
}

// Rotation is in radians and scale is uniform. After the reference is appended it is opened again
// by id, and one attribute per attribute definition of the block is added through the reference's
// placement, as an insert would do.
OdDbObjectId addReference(OdDbObjectId owner, OdDbObjectId definition, OdGePoint3d at, double rotation = 0, double scale = 1)
{
    auto reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(definition);
    reference->setPosition(at);
    reference->setRotation(rotation);
    reference->setScaleFactors({scale, scale, scale});
    const OdDbObjectId id = block(owner, OdDb::kForWrite)->appendOdDbEntity(reference);
    auto placed = id.openObjectAs<OdDbBlockReference>(OdDb::kForWrite);
    for (const auto& defId : block(definition)->attributeDefinitionIds()) {
        auto attribute = OdDbAttribute::createObject();
        attribute->setAttributeFromBlock(*defId.openObjectAs<OdDbAttributeDefinition>(), placed->placement());
        placed->appendAttribute(attribute);
    }
    return id;
}

// A symbol SYM on layer L1: a line, an attribute definition TAG and a nested INNER circle.
OdDbObjectId addSymbol(OdDbDatabase& db)
{
    addLayer(db, QStringLiteral("L1"), 5);
    const OdDbObjectId inner = addBlock(db, QStringLiteral("INNER"));
    auto circle = OdDbCircle::createObject();
    circle->setRadius(1);
    block(inner, OdDb::kForWrite)->appendOdDbEntity(circle);
    const OdDbObjectId symbol = addBlock(db, QStringLiteral("SYM"));
    addLine(symbol, {0, 0, 0}, {1, 0, 0}, QStringLiteral("L1"));
    auto definition = OdDbAttributeDefinition::createObject();
    definition->setTag(QStringLiteral("TAG"));
    definition->setTextString(QStringLiteral("K1"));
    block(symbol, OdDb::kForWrite)->appendOdDbEntity(definition);
    // INNER has no attribute definitions, so this nested reference gets no attributes.
    addReference(symbol, inner, {5, 0, 0});
    return symbol;
}

// Lists the DXF names of a block's entities that are not erased, sorted, so comparisons ignore
// order.
QStringList entityTypes(OdDbObjectId owner)
{
    QStringList types;
    for (const auto& id : block(owner)->entityIds())
        types << id.openObject()->dxfName();
    types.sort();
    return types;
}

} // namespace

TEST(Operations, AuditFindsAndFixesMissingBlocksLayersAndApplications)
{
    // The entities section alone holds an INSERT of an undefined block, a LINE on an absent layer
    // and a CIRCLE whose XData names an unregistered application.
    const char* text =
        "  0\nSECTION\n  2\nENTITIES\n"
        "  0\nINSERT\n  5\nA1\n  8\n0\n  2\nMISSING\n 10\n0\n 20\n0\n"
        "  0\nLINE\n  5\nA2\n  8\nNOLAYER\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
        "  0\nCIRCLE\n  5\nA3\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n1001\nUNREGISTERED\n1000\nx\n"
        "  0\nENDSEC\n  0\nEOF\n";
    auto db = odReadDxfData(QByteArray(text), QStringLiteral("broken.dxf"));

    OdDbAuditInfo check;
    // Without fixErrors set, audit counts three errors, fixes none and changes nothing, so A1 is
    // still not erased.
    db->audit(check);
    EXPECT_EQ(check.numErrors(), 3);
    EXPECT_EQ(check.numFixes(), 0);
    EXPECT_EQ(check.reportLines().size(), 3);
    EXPECT_FALSE(db->getOdDbObjectId(OdDbHandle(0xA1)).isErased());

    OdDbAuditInfo fix;
    // With fixing, the INSERT of a missing block is erased, while the absent layer and application
    // records are created.
    fix.setFixErrors(true);
    db->audit(fix);
    EXPECT_EQ(fix.numErrors(), 3);
    EXPECT_EQ(fix.numFixes(), 3);
    EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(0xA1)).isErased());
    // the layer is made again, as other programs' audits do
    EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(0xA2)).openObjectAs<OdDbLine>()->layer(), QStringLiteral("NOLAYER"));
    EXPECT_TRUE(db->getLayerTableId().openObjectAs<OdDbSymbolTable>()->has(QStringLiteral("NOLAYER")));
    EXPECT_TRUE(db->getRegAppTableId().openObjectAs<OdDbSymbolTable>()->has(QStringLiteral("UNREGISTERED")));

    OdDbAuditInfo again;
    // A third audit finds nothing left, so the fixes hold.
    db->audit(again);
    EXPECT_EQ(again.numErrors(), 0);
}

// Entities naming records their tables lack: each is one fixed error, and the copy then
// needs no fix in ezdxf's audit either.
TEST(Operations, AuditGivesEntitiesTheRecordsTheyNameOrTheDefaults)
{
    // B1 names a missing linetype, B2 and B3 a missing layer, and B4 and B5 a missing text style.
    const char* text =
        "  0\nSECTION\n  2\nENTITIES\n"
        "  0\nLINE\n  5\nB1\n  8\n0\n  6\nDASHED_GONE\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
        "  0\nLINE\n  5\nB2\n  8\nGONE\n  6\nByBlock\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
        "  0\nLINE\n  5\nB3\n  8\nGONE\n  6\nContinuous\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
        "  0\nTEXT\n  5\nB4\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\nK1\n  7\nSTYLE_GONE\n"
        "  0\nMTEXT\n  5\nB5\n100\nAcDbEntity\n  8\n0\n100\nAcDbMText\n 10\n0\n 20\n0\n 40\n1\n  1\nK2\n  7\nSTYLE_GONE\n"
        "  0\nENDSEC\n  0\nEOF\n";
    auto db = odReadDxfData(QByteArray(text), QStringLiteral("broken.dxf"));

    OdDbAuditInfo check;
    db->audit(check);
    // A check-only audit counts each entity once, so there are five errors.
    EXPECT_EQ(check.numErrors(), 5) << check.reportLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(0xB1)).openObjectAs<OdDbLine>()->linetype(), QStringLiteral("DASHED_GONE"));

    OdDbAuditInfo fix;
    fix.setFixErrors(true);
    db->audit(fix);
    // With fixing, B2's fix creates GONE, so B3 is no longer in error: B1, B2, B4 and B5 make
    // four.
    EXPECT_EQ(fix.numErrors(), 4) << fix.reportLines().join(QLatin1Char('\n')).toStdString();   // the layer once
    EXPECT_EQ(fix.numFixes(), 4);
    EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(0xB1)).openObjectAs<OdDbLine>()->linetype().isEmpty());   // BYLAYER
    // ByBlock is a linetype value that needs no record, so it stays unchanged.
    EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(0xB2)).openObjectAs<OdDbLine>()->linetype(), QStringLiteral("ByBlock"));
    EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(0xB3)).openObjectAs<OdDbLine>()->layer(), QStringLiteral("GONE"));
    EXPECT_TRUE(db->getLayerTableId().openObjectAs<OdDbSymbolTable>()->has(QStringLiteral("GONE")));
    EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(0xB4)).openObjectAs<OdDbText>()->textStyle(), QStringLiteral("Standard"));
    // The MTEXT's style is kept among its tags as read, so its code 7 value is checked there.
    db->getOdDbObjectId(OdDbHandle(0xB5)).openObject()->extraTags().forEach([](int code, std::string_view value) {
        if (code == 7) {
            EXPECT_EQ(value, "Standard");
        }
    });

    OdDbAuditInfo again;
    db->audit(again);
    EXPECT_EQ(again.numErrors(), 0);

    if (!hasEzdxf())
        GTEST_SKIP() << "ezdxf not available";
    QTemporaryDir dir;
    // Each saved version then goes through ezdxf's audit, which must find nothing to fix.
    for (const char* version : {"AC1009", "AC1015", "AC1032"}) {
        const QString path = dir.filePath(QStringLiteral("%1.dxf").arg(QLatin1String(version)));
        odWriteDrawing(*db, path, QLatin1String(version));
        QString details;
        EXPECT_EQ(EzdxfAuditErrors(path, &details), 0) << version << "\n" << details.toStdString();
    }
}

// R12 has no lightweight polylines: the copy's POLYLINE, VERTEX and SEQEND each have a
// handle of their own, below the drawing's next free handle ($HANDSEED).
TEST(Operations, R12CopiesGiveTheVerticesOfLightweightPolylinesHandles)
{
    auto db = OdDbDatabase::createEmpty();
    // Two polylines of three vertices each must give six VERTEX entries and two SEQEND entries in
    // R12.
    for (int i = 0; i < 2; ++i) {
        auto polyline = OdDbPolyline::createObject();
        polyline->addVertexAt(0, 0, i);
        polyline->addVertexAt(1, 5, i);
        polyline->addVertexAt(2, 5, i + 5);
        block(db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(polyline);
    }
    // DXF text alternates a group-code line and a value line.
    const QStringList lines = QString::fromUtf8(odWriteDxfData(*db, QStringLiteral("AC1009"))).split(QLatin1Char('\n'));
    const int nextHandleAt = lines.indexOf(QStringLiteral("$HANDSEED"));
    ASSERT_GT(nextHandleAt, 0);
    // The header writes $HANDSEED as name, group code, value, so the hexadecimal value lies two
    // lines after the name.
    const uint64_t nextHandle = lines[nextHandleAt + 2].toULongLong(nullptr, 16);
    QSet<uint64_t> handles;
    int vertices = 0, sequenceEnds = 0;
    for (int i = 0; i + 3 < lines.size(); ++i) {
        const QString type = lines[i];
        // A type name counts only where the previous line is group code 0, so the same words used
        // as values elsewhere are skipped.
        if (lines[i > 0 ? i - 1 : 0].trimmed() != QLatin1String("0")
            || (type != QLatin1String("VERTEX") && type != QLatin1String("SEQEND") && type != QLatin1String("POLYLINE")))
            continue;
        vertices += type == QLatin1String("VERTEX");
        sequenceEnds += type == QLatin1String("SEQEND");
        // The pair after the type must be group 5, the handle; its value must be nonzero, below
        // $HANDSEED and not used before.
        ASSERT_EQ(lines[i + 1].trimmed(), QStringLiteral("5")) << type.toStdString() << " without a handle";
        const uint64_t handle = lines[i + 2].toULongLong(nullptr, 16);
        EXPECT_GT(handle, 0u);
        EXPECT_LT(handle, nextHandle);
        EXPECT_FALSE(handles.contains(handle)) << "handle " << handle << " twice";
        handles.insert(handle);
    }
    EXPECT_EQ(vertices, 6);
    EXPECT_EQ(sequenceEnds, 2);
}

// A dimension draws through its *D block and an anonymous reference through its *U
// block; copies take those blocks (and the blocks they nest) along, under a free name
// when the target has one of that name already.
TEST(Operations, CopiesTakeTheAnonymousBlocksTheirEntitiesDrawThrough)
{
    if (!hasEzdxf())
        GTEST_SKIP() << "ezdxf not available (it makes the dimensioned drawings)";
    QTemporaryDir dir;
    const QString script = fixturePath(QStringLiteral("ezdxf_fidelity.py"));
    // Runs the fixture's dimensioned mode with the given line length and reads the drawing it
    // makes.
    const auto made = [&](const char* name, const char* length) {
        const QString path = dir.filePath(QLatin1String(name));
        bool ok = false;
        const QString output = runPython({script, QStringLiteral("dimensioned"), path, QLatin1String(length)}, &ok);
        EXPECT_TRUE(ok) << output.toStdString();
        return odReadDrawing(path);
    };
    // Saves as AC1032, runs the fixture's summary mode and parses its output as a JSON object.
    const auto summary = [&](OdDbDatabase& db, const char* name) {
        const QString path = dir.filePath(QLatin1String(name));
        odWriteDrawing(db, path, QStringLiteral("AC1032"));
        bool ok = false;
        const QString output = runPython({script, QStringLiteral("summary"), path}, &ok);
        EXPECT_TRUE(ok) << output.toStdString();
        return QJsonDocument::fromJson(output.toUtf8()).object();
    };
    // the x where the first line of a block ends: 5 in the source's *U block, 7 in the target's
    const auto lineEnd = [](OdDbObjectId blockId) {
        for (const auto& id : block(blockId)->entityIds())
            if (auto line = id.tryOpenObjectAs<OdDbLine>())
                return line->endPoint().x;
        // 0 is returned when the block holds no line.
        return 0.0;
    };

    // There are two ways to copy: clone the source's model space into the target's model space, or
    // insert the whole source as a block PAGE and reference that block at 100,0.
    for (const char* how : {"wblockCloneObjects", "insert"}) {
        SCOPED_TRACE(how);
        auto source = made("source.dxf", "5");
        auto target = made("target.dxf", "7");
        OdDbObjectId into = target->getModelSpaceId();
        if (QLatin1String(how) == QLatin1String("insert")) {
            into = target->insert(QStringLiteral("PAGE"), *source);
            addReference(target->getModelSpaceId(), into, {100, 0, 0});
        } else {
            source->wblockCloneObjects(block(source->getModelSpaceId())->entityIds(), into, OdDb::kDrcIgnore);
        }
        QStringList drawnThrough;
        // Collects the blocks each entity draws through: a reference by its record's name, a
        // dimension by its kept group 2 tag.
        for (const auto& id : block(into)->entityIds()) {
            if (auto reference = id.tryOpenObjectAs<OdDbBlockReference>())
                drawnThrough << block(reference->blockTableRecord())->getName();
            else if (id.openObject()->dxfName() == QLatin1String("DIMENSION"))
                id.openObject()->extraTags().forEach([&](int code, std::string_view value) {
                    if (code == 2)
                        drawnThrough << QString::fromUtf8(value.data(), qsizetype(value.size()));
                });
        }
        // PAGE is removed so that only the anonymous blocks are compared.
        drawnThrough.removeAll(QStringLiteral("PAGE"));
        drawnThrough.sort();
        // the target's own *D1 and *U2 stay its own; the copies take the first free names
        const QStringList expected = into == target->getModelSpaceId()
            ? QStringList{QStringLiteral("*D1"), QStringLiteral("*D2"), QStringLiteral("*U1"), QStringLiteral("*U2")}
            : QStringList{QStringLiteral("*D2"), QStringLiteral("*U1")};
        EXPECT_EQ(drawnThrough, expected) << drawnThrough.join(QLatin1Char(' ')).toStdString();
        auto blocks = target->getBlockTableId().openObjectAs<OdDbSymbolTable>();
        // The target's own *U2 still ends its line at 7, while the copied *U1 ends at 5, which
        // shows that no block was overwritten.
        EXPECT_EQ(lineEnd(blocks->getAt(QStringLiteral("*U2"))), 7);
        EXPECT_EQ(lineEnd(blocks->getAt(QStringLiteral("*U1"))), 5);

        const QJsonObject seen = summary(*target, "copy.dxf");
        // ezdxf's audit of the saved copy must report no errors at all.
        EXPECT_EQ(seen[QStringLiteral("audit")].toArray(), QJsonArray()) << QJsonDocument(seen).toJson().toStdString();
        if (QLatin1String(how) == QLatin1String("insert"))
            continue;   // the copies are in the block PAGE, which ezdxf's summary does not open
        const QJsonArray dimensions = seen[QStringLiteral("dimensions")].toArray();
        ASSERT_EQ(dimensions.size(), 2);
        // Both dimensions must draw the same content, and the copy's block must contain MTEXT.
        EXPECT_EQ(dimensions[0].toObject().value(QStringLiteral("content")), dimensions[1].toObject().value(QStringLiteral("content")));
        EXPECT_TRUE(dimensions[1].toObject().value(QStringLiteral("content")).toArray().contains(QStringLiteral("MTEXT")));
        const QJsonArray anonymous = seen[QStringLiteral("anonymous")].toArray();
        ASSERT_EQ(anonymous.size(), 2);
        // The copied anonymous block must hold a line and a reference to NESTED, whose own block
        // holds a circle, so the nested block travelled too.
        const QJsonArray nesting = QJsonDocument::fromJson(R"(["LINE", {"INSERT": "NESTED", "content": ["CIRCLE"]}])").array();
        EXPECT_EQ(anonymous[1].toObject().value(QStringLiteral("content")).toArray(), nesting);
    }
}

TEST(Operations, WblockAndInsertCarryABlockWithItsRecordsAndNestedBlocks)
{
    auto source = OdDbDatabase::createEmpty();
    const OdDbObjectId symbol = addSymbol(*source);

    // wblock makes a new drawing whose model space is SYM's content, carrying layer L1 with its
    // color and the nested block INNER.
    auto written = source->wblock(symbol);
    EXPECT_EQ(entityTypes(written->getModelSpaceId()), (QStringList{QStringLiteral("ATTDEF"), QStringLiteral("INSERT"), QStringLiteral("LINE")}));
    auto layers = written->getLayerTableId().openObjectAs<OdDbSymbolTable>();
    ASSERT_TRUE(layers->has(QStringLiteral("L1")));
    EXPECT_EQ(layers->getAt(QStringLiteral("L1")).openObjectAs<OdDbLayerTableRecord>()->colorIndex(), 5);
    EXPECT_TRUE(written->getBlockTableId().openObjectAs<OdDbSymbolTable>()->has(QStringLiteral("INNER")));

    auto target = OdDbDatabase::createEmpty();
    // insert copies written's model space into a block named SYM in the target and returns that
    // block's id.
    const OdDbObjectId inserted = target->insert(QStringLiteral("SYM"), *written);
    EXPECT_EQ(block(inserted)->getName(), QStringLiteral("SYM"));
    EXPECT_EQ(entityTypes(inserted), (QStringList{QStringLiteral("ATTDEF"), QStringLiteral("INSERT"), QStringLiteral("LINE")}));
    // inserting again replaces the block's content rather than adding to it
    EXPECT_EQ(target->insert(QStringLiteral("SYM"), *written), inserted);
    EXPECT_EQ(block(inserted)->entityIds().size(), 3u);
    auto nested = block(inserted)->entityIds();
    for (const auto& id : nested) {
        if (auto reference = id.tryOpenObjectAs<OdDbBlockReference>()) {
            EXPECT_EQ(block(reference->blockTableRecord())->getName(), QStringLiteral("INNER"));
        }
    }
    // Writing must not throw once the copied records and nested blocks are in place.
    EXPECT_NO_THROW(odWriteDxfData(*target, QStringLiteral("AC1032")));
}

TEST(Operations, WblockCloneObjectsBringsRecordsReplacingOrKeepingDuplicates)
{
    // Both duplicate-record modes run on a fresh source and target.
    for (const auto drc : {OdDb::kDrcReplace, OdDb::kDrcIgnore}) {
        SCOPED_TRACE(drc);
        auto source = OdDbDatabase::createEmpty();
        const OdDbObjectId symbol = addSymbol(*source);
        addApp(*source, QStringLiteral("RUR_VX"));
        const OdDbObjectId reference = addReference(source->getModelSpaceId(), symbol, {10, 0, 0});
        reference.openObjectAs<OdDbBlockReference>(OdDb::kForWrite)->setXData({{1001, u"RUR_VX"}, {1000, u"K"}});
        const OdDbObjectId line = addLine(source->getModelSpaceId(), {0, 0, 0}, {3, 0, 0}, QStringLiteral("L1"));

        auto target = OdDbDatabase::createEmpty();
        // The target already has L1 with color 1, clashing with the source's color 5.
        addLayer(*target, QStringLiteral("L1"), 1);
        // The returned ids follow the order of the input ids, and they belong to the target
        // database.
        const OdDbObjectIdArray copies = source->wblockCloneObjects({reference, line}, target->getModelSpaceId(), drc);
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_EQ(copies[0].database(), target.get());

        auto copied = copies[0].openObjectAs<OdDbBlockReference>();
        EXPECT_EQ(block(copied->blockTableRecord())->getName(), QStringLiteral("SYM"));
        // The XData is copied, and its application is registered in the target.
        EXPECT_EQ(copied->xData(QStringLiteral("RUR_VX")).at(1).string(), QStringLiteral("K"));
        EXPECT_TRUE(target->getRegAppTableId().openObjectAs<OdDbSymbolTable>()->has(QStringLiteral("RUR_VX")));
        ASSERT_EQ(copied->attributeIds().size(), 1u);
        EXPECT_EQ(copied->attributeIds()[0].openObjectAs<OdDbAttribute>()->textString(), QStringLiteral("K1"));
        // The copied attribute is owned by the copied reference, not by the source's.
        EXPECT_EQ(copied->attributeIds()[0].openObject()->ownerId(), copies[0]);

        const OdDbObjectId layer = target->getLayerTableId().openObjectAs<OdDbSymbolTable>()->getAt(QStringLiteral("L1"));
        // Replace takes the source's color 5, while Ignore keeps the target's color 1.
        EXPECT_EQ(layer.openObjectAs<OdDbLayerTableRecord>()->colorIndex(), drc == OdDb::kDrcReplace ? 5 : 1);
        // Only layers 0 and L1 exist, so neither mode adds a second L1.
        EXPECT_EQ(target->getLayerTableId().openObjectAs<OdDbSymbolTable>()->recordIds().size(), 2u);
        EXPECT_NO_THROW(odWriteDxfData(*target, QStringLiteral("AC1032")));
    }
}

// A drawing that is read keeps XData, vertices and attribute lists in its own memory,
// which goes with it: copies into another drawing must hold their own. The drawing is
// read from a file large enough that the copied objects lie in the file's text, which
// is given back to the system when the drawing goes, so a copy still pointing there
// would fault.
// Texts read from a file lie in the drawing's own memory: copies of objects and of
// their values must not lean on it once the drawing is gone.
TEST(Operations, CopiesOfReadObjectsOutliveTheDrawingTheyWereReadFrom)
{
    std::unique_ptr<OdDbDatabase> source;
    OdDbHandle lastReference, keptReference, polylineHandle;
    QTemporaryDir dir;
    {
        auto made = OdDbDatabase::createEmpty();
        const OdDbObjectId symbol = addSymbol(*made);
        addApp(*made, QStringLiteral("RUR_VX"));
        // 3000 references with distinct XData and attribute text make the file large.
        for (int i = 0; i < 3000; ++i) {
            const OdDbObjectId reference = addReference(made->getModelSpaceId(), symbol, {double(i), 0, 0});
            auto placed = reference.openObjectAs<OdDbBlockReference>(OdDb::kForWrite);
            placed->setXData({{1001, u"RUR_VX"}, {1000, QString::number(i)}});
            placed->attributeIds()[0].openObjectAs<OdDbAttribute>(OdDb::kForWrite)->setTextString(QStringLiteral("K%1").arg(i));
            lastReference = reference.handle();
            // Reference 1500 is kept as one that stays as read; the last one is changed after
            // reading.
            if (i == 1500)
                keptReference = reference.handle();
        }
        auto polyline = OdDbPolyline::createObject();
        polyline->addVertexAt(0, 1, 2);
        polyline->addVertexAt(1, 3, 4, 0.5);
        polylineHandle = block(made->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(polyline).handle();
        const QString path = dir.filePath(QStringLiteral("large.dxf"));
        odWriteDrawing(*made, path, QStringLiteral("AC1032"));
        source = odReadDrawing(path);
    }
    const OdDbObjectId reference = source->getOdDbObjectId(lastReference);
    // changed after reading: the longer chain grows where the read one lies
    reference.openObjectAs<OdDbBlockReference>(OdDb::kForWrite)->setXData({{1001, u"RUR_VX"}, {1000, u"K"}, {1070, 7}});
    const OdDbObjectId kept = source->getOdDbObjectId(keptReference);
    // These values are taken out before the drawing goes and must stay valid after it is
    // destroyed.
    const QString keptText = kept.openObjectAs<OdDbBlockReference>()->attributeIds()[0].openObjectAs<OdDbAttribute>()->textString();
    const OdDbTypedValues keptXData = kept.openObjectAs<OdDbBlockReference>()->xData(QStringLiteral("RUR_VX"));
    auto target = OdDbDatabase::createEmpty();
    // The copies come back in input order: the changed reference, the polyline, then the kept
    // reference.
    const OdDbObjectIdArray copies = source->wblockCloneObjects(
        {reference, source->getOdDbObjectId(polylineHandle), kept}, target->getModelSpaceId(), OdDb::kDrcIgnore);
    ASSERT_EQ(copies.size(), 3u);
    // The source is destroyed before any copy is read.
    source.reset();

    EXPECT_EQ(keptText, QStringLiteral("K1500"));
    ASSERT_EQ(keptXData.size(), 2u);
    EXPECT_EQ(keptXData[1].string(), QStringLiteral("1500"));
    auto copied = copies[0].openObjectAs<OdDbBlockReference>();
    const OdDbTypedValues xdata = copied->xData(QStringLiteral("RUR_VX"));
    ASSERT_EQ(xdata.size(), 3u);
    EXPECT_EQ(xdata[1].string(), QStringLiteral("K"));
    EXPECT_EQ(xdata[2].integer(), 7);
    ASSERT_EQ(copied->attributeIds().size(), 1u);
    // The last reference made was number 2999, so its attribute reads K2999.
    EXPECT_EQ(copied->attributeIds()[0].openObjectAs<OdDbAttribute>()->textString(), QStringLiteral("K2999"));
    auto polyline = copies[1].openObjectAs<OdDbPolyline>();
    ASSERT_EQ(polyline->numVerts(), 2u);
    // getPointAt gives a 3D point with z 0, and the vertex's bulge of 0.5 travels with it.
    EXPECT_EQ(polyline->getPointAt(1), (OdGePoint3d{3, 4, 0}));
    EXPECT_EQ(polyline->vertices()[1].bulge, 0.5);
    auto copiedKept = copies[2].openObjectAs<OdDbBlockReference>();
    // The copy's chain must equal the snapshot taken from the source.
    EXPECT_EQ(copiedKept->xData(QStringLiteral("RUR_VX")), keptXData);
    EXPECT_EQ(copiedKept->attributeIds()[0].openObjectAs<OdDbAttribute>()->textString(), QStringLiteral("K1500"));
    const QByteArray written = odWriteDxfData(*target, QStringLiteral("AC1032"));
    // The values are written as value lines of their own.
    EXPECT_TRUE(written.contains("\n1500\n") && written.contains("\nK1500\n"));
}

// Pointers among the tags an entity keeps as read name objects of the source drawing,
// which in the target are others or none: a copy drops them, whatever the entity's kind.
TEST(Operations, CopiesDropThePointersAmongTheTagsKeptAsRead)
{
    // The LINE and the ARC each carry a group 340 tag naming the other's handle, kept among their
    // tags as read.
    const auto source = odReadDxfData("  0\nSECTION\n  2\nENTITIES\n"
                                      "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n"
                                      " 11\n1\n 21\n0\n 31\n0\n340\n2B\n 90\n7\n"
                                      "  0\nARC\n  5\n2B\n100\nAcDbEntity\n  8\n0\n100\nAcDbCircle\n 10\n0\n 20\n0\n 30\n0\n"
                                      " 40\n1\n340\n2A\n100\nAcDbArc\n 50\n0\n 51\n90\n  0\nENDSEC\n  0\nEOF\n",
                                      QStringLiteral("pointers.dxf"));
    auto target = OdDbDatabase::createEmpty();
    const OdDbObjectIdArray copies = source->wblockCloneObjects(block(source->getModelSpaceId())->entityIds(),
                                                                target->getModelSpaceId(), OdDb::kDrcIgnore);
    ASSERT_EQ(copies.size(), 2u);
    for (const OdDbObjectId& copy : copies) {
        const OdDbObjectPtr object = copy.openObject();
        QList<int> codes;
        object->extraTags().forEach([&](int code, std::string_view) { codes << code; });
        // Each copy loses its 340 tags but keeps at least one other tag.
        EXPECT_FALSE(codes.contains(340)) << object->dxfName().toStdString();
        EXPECT_FALSE(codes.isEmpty()) << object->dxfName().toStdString();   // the other tags stay
    }
}

TEST(Operations, ExplodePlacesTheBlockEntities)
{
    auto db = OdDbDatabase::createEmpty();
    const OdDbObjectId definition = addBlock(*db, QStringLiteral("B"));
    addLine(definition, {0, 0, 0}, {1, 0, 0});
    auto circle = OdDbCircle::createObject();
    circle->setCenter({1, 0, 0});
    circle->setRadius(1);
    block(definition, OdDb::kForWrite)->appendOdDbEntity(circle);
    // The reference sits at 10,0,0, rotated a quarter turn and scaled by 2.
    const OdDbObjectId reference = addReference(db->getModelSpaceId(), definition, {10, 0, 0}, M_PI / 2, 2);

    std::vector<OdDbEntityPtr> parts;
    // explode returns new entities in block order and leaves the reference in place.
    EXPECT_TRUE(reference.openObjectAs<OdDbBlockReference>()->explode(parts));
    ASSERT_EQ(parts.size(), 2u);
    auto line = parts[0].cast<OdDbLine>();
    ASSERT_TRUE(line);
    // The line from 0,0 to 1,0 scales to 2,0, rotates to 0,2 and moves to 10,2, while its start
    // moves to 10,0.
    EXPECT_NEAR(line->startPoint().x, 10, 1e-9);
    EXPECT_NEAR(line->endPoint().x, 10, 1e-9);
    EXPECT_NEAR(line->endPoint().y, 2, 1e-9);
    auto placed = parts[1].cast<OdDbCircle>();
    ASSERT_TRUE(placed);
    // The circle's center 1,0 becomes 10,2 in the same way, and its radius 1 becomes 2.
    EXPECT_NEAR(placed->radius(), 2, 1e-9);
    EXPECT_NEAR(placed->center().y, 2, 1e-9);
    // The exploded parts are not appended to any block, so they are not database-resident.
    EXPECT_FALSE(parts[0]->isDBRO());
    // the block itself is untouched
    EXPECT_EQ(block(definition)->entityIds()[0].openObjectAs<OdDbLine>()->endPoint(), (OdGePoint3d{1, 0, 0}));
}

TEST(Operations, NewDrawingsOfEveryVersionOpenInEzdxfWithoutAuditErrors)
{
    QTemporaryDir dir;
    auto db = OdDbDatabase::createEmpty();
    const OdDbObjectId symbol = addSymbol(*db);
    addApp(*db, QStringLiteral("RUR_VX"));
    const OdDbObjectId reference = addReference(db->getModelSpaceId(), symbol, {3, 4, 0});
    // Non-ASCII text checks each version's encoding.
    reference.openObjectAs<OdDbBlockReference>(OdDb::kForWrite)->setXData({{1001, u"RUR_VX"}, {1000, u"Ação"}, {1070, 1}});
    auto polyline = OdDbPolyline::createObject();
    polyline->addVertexAt(0, 0, 0);
    polyline->addVertexAt(1, 5, 0, 0.5);
    block(db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(polyline);
    auto nod = db->getNamedObjectsDictionaryId().openObjectAs<OdDbDictionary>(OdDb::kForWrite);
    auto record = OdDbXrecord::createObject();
    record->setFromRbChain({{1, u"x"}, {2, u"BT-1"}});
    nod->setAt(QStringLiteral("VX_CABOS"), record);

    QStringList paths;
    // Each of nine versions is written and read back; it must report the version it was written as
    // and keep the text.
    for (const char* version : {"AC1009", "AC1012", "AC1014", "AC1015", "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"}) {
        const QString path = dir.filePath(QStringLiteral("%1.dxf").arg(QLatin1String(version)));
        odWriteDrawing(*db, path, QLatin1String(version));
        auto back = odReadDrawing(path);
        EXPECT_EQ(back->originalFileVersion(), QLatin1String(version));
        EXPECT_EQ(back->getOdDbObjectId(reference.handle()).openObjectAs<OdDbBlockReference>()->xData(QStringLiteral("RUR_VX")).at(1).string(),
                  QStringLiteral("Ação"));
        paths << path;
    }
    if (!hasEzdxf())
        GTEST_SKIP() << "ezdxf not available";
    // The script prints one line per file: the path, OK or ERRORS, the first three audit messages
    // and the sorted model-space types.
    const QString check = QStringLiteral(
        "import sys, ezdxf\n"
        "for p in sys.argv[1:]:\n"
        "    d = ezdxf.readfile(p)\n"
        "    a = d.audit()\n"
        "    types = sorted(e.dxftype() for e in d.modelspace())\n"
        "    print(p, 'ERRORS' if a.has_errors else 'OK', [str(e.message) for e in a.errors][:3], types)\n");
    bool ok = false;
    // With -c, python sets sys.argv[1:] to the arguments after the script, so these are the paths.
    const QString report = runPython(QStringList{QStringLiteral("-c"), check} + paths, &ok);
    ASSERT_TRUE(ok) << report.toStdString();
    for (const QString& line : report.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        EXPECT_TRUE(line.contains(QLatin1String(" OK "))) << line.toStdString();
        // The substring POLYLINE matches either the polyline entity of R12 or LWPOLYLINE in later
        // versions.
        EXPECT_TRUE(line.contains(QLatin1String("'INSERT'")) && line.contains(QLatin1String("POLYLINE"))) << line.toStdString();
    }
}

TEST(Operations, SavingReplacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawing.dxf"));
    auto db = OdDbDatabase::createEmpty();
    addLine(db->getModelSpaceId(), {0, 0, 0}, {1, 1, 0});
    odWriteDrawing(*db, path, QStringLiteral("AC1018"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    file.close();
    // A complete DXF ends with the EOF marker.
    EXPECT_TRUE(first.endsWith("EOF\n"));
    // an unknown version fails before the file is touched
    EXPECT_THROW(odWriteDrawing(*db, path, QStringLiteral("AC2000")), OdError);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), first);
    // A path in a folder that does not exist also throws.
    EXPECT_THROW(odWriteDrawing(*db, dir.filePath(QStringLiteral("no/such/folder.dxf")), QStringLiteral("AC1018")), OdError);
}

// A file is written a megabyte at a time: the pieces must join into the same text.
TEST(Operations, LargeDrawingSavedInPiecesIsTheWholeText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.dxf"));
    auto db = OdDbDatabase::createEmpty();
    // 30000 lines make the text span several megabyte pieces.
    for (int i = 0; i < 30000; ++i)
        addLine(db->getModelSpaceId(), {double(i), 0, 0}, {double(i), 1.5, 0});
    odWriteDrawing(*db, path, QStringLiteral("AC1032"));
    const QByteArray whole = odWriteDxfData(*db, QStringLiteral("AC1032"));
    ASSERT_GT(whole.size(), 3 << 20);   // more than three pieces
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing with == inside EXPECT_TRUE keeps gtest from printing both multi-megabyte arrays on
    // a mismatch.
    EXPECT_TRUE(file.readAll() == whole);
}
