// Purge of unused records: what is erased, what any use keeps, the name mask,
// and a purged drawing that ezdxf reads without audit errors.
#include "OdaTestSupport.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbPurge.h"
#include "platform/oda/OdDbRegAppTableRecord.h"
#include "platform/oda/OdDbText.h"
#include "platform/oda/OdDbTextStyleTableRecord.h"
#include "platform/oda/OdDbXrecord.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests the purge routine on a drawing built so that each kind of use keeps a record alive: an
// entity's layer or style, a block reference, XData naming an application, a handle in an Xrecord,
// and the CLAYER variable. One test checks the full result of a single call, that a second call
// finds nothing, and that the written drawing reads back and passes an ezdxf audit when ezdxf is
// available. The other test checks that a wildcard name mask limits which records are erased. Each
// erased record is reported as a table keyword followed by its name.
template <class Record> OdDbObjectId addRecord(OdDbObjectId table, const QString& name)
{
    auto record = Record::createObject();
    record->setName(name);
    return table.openObjectAs<OdDbSymbolTable>(OdDb::kForWrite)->add(record);
}

OdDbObjectId addLine(OdDbObjectId owner, const QString& layer)
{
    auto line = OdDbLine::createObject();
    line->setStartPoint({0, 0, 0});
    line->setEndPoint({1, 1, 0});
    line->setLayer(layer);
    return owner.openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(line);
}

// The reference's block is the definition record, so it counts as a use of that block.
OdDbObjectId addReference(OdDbObjectId owner, OdDbObjectId definition)
{
    auto reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(definition);
    reference->setPosition({5, 5, 0});
    return owner.openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(reference);
}

// Model space: a line on USED with XData of RUR_USED, a text in style NOTES, a
// reference to PLACED. ORPHAN is placed nowhere and holds a line on INBLOCK and
// the only reference to INNER. POINTED is named by handle from an Xrecord, CURRENT
// is the current layer. UNUSED, SPARE and RUR_SPARE nothing uses.
std::unique_ptr<OdDbDatabase> drawing()
{
    auto db = OdDbDatabase::createEmpty();
    for (const char* name : {"USED", "UNUSED", "INBLOCK", "POINTED", "CURRENT"})
        addRecord<OdDbLayerTableRecord>(db->getLayerTableId(), QString::fromLatin1(name));
    for (const char* name : {"NOTES", "SPARE"})
        addRecord<OdDbTextStyleTableRecord>(db->getTextStyleTableId(), QString::fromLatin1(name));
    for (const char* name : {"RUR_USED", "RUR_SPARE"})
        addRecord<OdDbRegAppTableRecord>(db->getRegAppTableId(), QString::fromLatin1(name));
    const OdDbObjectId placed = addRecord<OdDbBlockTableRecord>(db->getBlockTableId(), QStringLiteral("PLACED"));
    const OdDbObjectId orphan = addRecord<OdDbBlockTableRecord>(db->getBlockTableId(), QStringLiteral("ORPHAN"));
    const OdDbObjectId inner = addRecord<OdDbBlockTableRecord>(db->getBlockTableId(), QStringLiteral("INNER"));
    // PLACED's contents use only layer 0, so keeping PLACED keeps no extra layer.
    addLine(placed, QStringLiteral("0"));
    addLine(inner, QStringLiteral("0"));
    // INBLOCK's only user sits inside ORPHAN, so INBLOCK becomes free only once ORPHAN is gone.
    addLine(orphan, QStringLiteral("INBLOCK"));
    // INNER is referenced only from ORPHAN, so INNER is also purgeable only after ORPHAN is
    // erased.
    addReference(orphan, inner);

    const OdDbObjectId modelSpace = db->getModelSpaceId();
    const OdDbObjectId line = addLine(modelSpace, QStringLiteral("USED"));
    // Group 1001 names the registered application, and this is what keeps RUR_USED.
    line.openObject(OdDb::kForWrite)->setXData({{1001, QStringLiteral("RUR_USED")}, {1000, QStringLiteral("x")}});
    auto text = OdDbText::createObject();
    text->setTextString(QStringLiteral("SPARE"));   // a text's content is not a use
    text->setTextStyle(QStringLiteral("NOTES"));
    modelSpace.openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(text);
    addReference(modelSpace, placed);

    const OdDbObjectId pointed = db->getLayerTableId().openObjectAs<OdDbSymbolTable>()->getAt(QStringLiteral("POINTED"));
    auto xrecord = OdDbXrecord::createObject();
    // Group 340 holds POINTED's handle as text, so POINTED is kept only through this handle and is
    // used by no entity.
    xrecord->setFromRbChain({{340, pointed.handle().ascii()}});
    db->getNamedObjectsDictionaryId().openObjectAs<OdDbDictionary>(OdDb::kForWrite)->setAt(QStringLiteral("TEST_POINTER"), xrecord);
    // CURRENT has no entities, so only this system variable keeps it.
    db->setSysVar(QStringLiteral("CLAYER"), QStringLiteral("CURRENT"));
    return db;
}

QStringList names(const OdDbDatabase& db, OdDbObjectId table)
{
    QStringList result;
    for (const OdDbObjectId& id : table.openObjectAs<OdDbSymbolTable>()->recordIds())
        result << id.openObjectAs<OdDbSymbolTableRecord>()->getName();
    (void)db;
    return result;
}

TEST(Purge, ErasesWhatNothingUsesPassAfterPass)
{
    auto db = drawing();
    // One call must already report INNER and INBLOCK, so purging repeats until a pass frees
    // nothing more.
    QStringList erased = odPurge(*db);
    // Sorting makes the check independent of the order in which records are erased.
    erased.sort();
    EXPECT_EQ(erased, (QStringList{"APPID RUR_SPARE", "BLOCK_RECORD INNER", "BLOCK_RECORD ORPHAN", "LAYER INBLOCK",
                                   "LAYER UNUSED", "STYLE SPARE"}));
    const QStringList layers = names(*db, db->getLayerTableId());
    // Layer 0 is never added here, yet it must survive along with the records kept by a use.
    for (const char* kept : {"0", "USED", "POINTED", "CURRENT"})
        EXPECT_TRUE(layers.contains(QString::fromLatin1(kept))) << kept;
    EXPECT_TRUE(names(*db, db->getTextStyleTableId()).contains(QStringLiteral("NOTES")));
    // Standard is not added here, yet it must remain, like layer 0.
    EXPECT_TRUE(names(*db, db->getTextStyleTableId()).contains(QStringLiteral("Standard")));
    EXPECT_TRUE(names(*db, db->getBlockTableId()).contains(QStringLiteral("PLACED")));
    EXPECT_TRUE(names(*db, db->getRegAppTableId()).contains(QStringLiteral("RUR_USED")));
    // Nothing is left to purge.
    EXPECT_TRUE(odPurge(*db).isEmpty());

    // The purged drawing is whole: read back, and read by ezdxf without errors.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("purged.dxf"));
    odWriteDrawing(*db, path, QStringLiteral("AC1032"));
    auto reread = odReadDrawing(path);
    // QStringList equality compares order, so the block table must read back with the same names
    // in the same order.
    EXPECT_EQ(names(*reread, reread->getBlockTableId()), names(*db, db->getBlockTableId()));
    EXPECT_FALSE(names(*reread, reread->getLayerTableId()).contains(QStringLiteral("UNUSED")));
    // The audit check is skipped when ezdxf is not installed, and the rest of the test still runs.
    if (hasEzdxf()) {
        bool ok = false;
        // The script prints the number of audit errors, and trimming removes the newline added by
        // print.
        const QString errors = runPython({QStringLiteral("-c"),
                                          QStringLiteral("import sys, ezdxf\nprint(len(ezdxf.readfile(sys.argv[1]).audit().errors))"),
                                          path}, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(errors.trimmed(), QStringLiteral("0"));
    }
}

TEST(Purge, MaskLimitsTheNamesErased)
{
    auto db = drawing();
    // The lowercase mask "un*" matches UNUSED, so matching ignores case. ORPHAN does not match, so
    // INNER and INBLOCK stay in use.
    EXPECT_EQ(odPurge(*db, QStringLiteral("un*")), QStringList{"LAYER UNUSED"});
    // The "?" in the mask stands for exactly one character. UNUSED was already erased by the
    // previous call on the same drawing.
    EXPECT_EQ(odPurge(*db, QStringLiteral("RUR_?PARE")), QStringList{"APPID RUR_SPARE"});
    // A mask that matches no record erases nothing and returns an empty list.
    EXPECT_TRUE(odPurge(*db, QStringLiteral("NOTHING")).isEmpty());
}

}  // namespace
