// Symbol-table lookups by name: no regard to case for any script, the first live
// record in table order, and names kept in step with renames, erasing, restoring
// and records brought in by a copy between drawings.
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbLine.h"
#include <gtest/gtest.h>

namespace {

OdDbSymbolTablePtr layerTable(OdDbDatabase& db, OdDb::OpenMode mode = OdDb::kForRead)
{
    return db.getLayerTableId().openObjectAs<OdDbSymbolTable>(mode);
}

OdDbObjectId addLayer(OdDbDatabase& db, const QString& name)
{
    auto layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    return layerTable(db, OdDb::kForWrite)->add(layer);
}

void setErased(OdDbObjectId id, bool erased)
{
    id.openObject(OdDb::kForWrite, true)->erase(erased);
}

// The lookup the table must agree with: its records in order, compared one by one.
OdDbObjectId firstLiveRecordNamed(const OdDbSymbolTable& table, const QString& name)
{
    for (const OdDbObjectId& id : table.recordIds()) {
        if (id.openObjectAs<OdDbSymbolTableRecord>()->getName().compare(name, Qt::CaseInsensitive) == 0)
            return id;
    }
    return {};
}

TEST(SymbolTable, NamesAreFoundAsCaseInsensitiveComparisonMatchesThem)
{
    auto db = OdDbDatabase::createEmpty();
    for (const char16_t* name : {u"PAGE$1$A", u"Ärger", u"ΣΟΦΙΑ", u"\U00010400x", u"straße", u"K-Kelvin"})
        addLayer(*db, QString::fromUtf16(name));

    const char16_t* queries[] = {
        u"page$1$a", u"PAGE$1$A", u"PAGE$1$", u"PAGE$1$AB",   // ASCII case, shorter, longer
        u"äRGER", u"ARGER",                                    // Latin-1 letters fold, bases differ
        u"σοφια", u"ςοφια",                                    // Greek, final sigma folds as sigma
        u"\U00010428X", u"\U00010400X",                       // letters outside the BMP fold too
        u"STRASSE", u"STRAßE",                                 // no multi-letter folding
        u"\u212A-kelvin", u"k-KELVIN",                         // the Kelvin sign folds to k
        u"0", u"", u"missing"};
    auto table = layerTable(*db);
    for (const char16_t* query : queries) {
        const QString name = QString::fromUtf16(query);
        EXPECT_EQ(table->getAt(name), firstLiveRecordNamed(*table, name)) << name.toStdString();
    }
    EXPECT_TRUE(table->has(QStringLiteral("\U00010428X")));
    EXPECT_FALSE(table->has(QStringLiteral("STRASSE")));
}

TEST(SymbolTable, RenamedRecordsAreFoundByTheirNewNameOnly)
{
    auto db = OdDbDatabase::createEmpty();
    const OdDbObjectId page = addLayer(*db, QStringLiteral("PAGE1"));
    ASSERT_EQ(layerTable(*db)->getAt(QStringLiteral("page1")), page);

    page.openObjectAs<OdDbSymbolTableRecord>(OdDb::kForWrite)->setName(QStringLiteral("Cover"));
    auto table = layerTable(*db);
    EXPECT_TRUE(table->getAt(QStringLiteral("PAGE1")).isNull());
    EXPECT_EQ(table->getAt(QStringLiteral("COVER")), page);
}

TEST(SymbolTable, ErasedRecordsAreSkippedAndTheFirstLiveOneFound)
{
    auto db = OdDbDatabase::createEmpty();
    const OdDbObjectId first = addLayer(*db, QStringLiteral("Wires"));
    ASSERT_EQ(layerTable(*db)->getAt(QStringLiteral("WIRES")), first);

    setErased(first, true);
    EXPECT_TRUE(layerTable(*db)->getAt(QStringLiteral("WIRES")).isNull());
    const OdDbObjectId second = addLayer(*db, QStringLiteral("WIRES"));
    EXPECT_EQ(layerTable(*db)->getAt(QStringLiteral("wires")), second);

    // both live again: the earlier in table order wins
    setErased(first, false);
    EXPECT_EQ(layerTable(*db)->getAt(QStringLiteral("wires")), first);
}

TEST(SymbolTable, RecordsBroughtByACopyAreFoundInTheTarget)
{
    auto source = OdDbDatabase::createEmpty();
    addLayer(*source, QStringLiteral("Terminals"));
    auto line = OdDbLine::createObject();
    line->setLayer(QStringLiteral("terminals"));
    const OdDbObjectId lineId =
        source->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(line);

    auto target = OdDbDatabase::createEmpty();
    ASSERT_TRUE(layerTable(*target)->getAt(QStringLiteral("TERMINALS")).isNull());
    source->wblockCloneObjects({lineId}, target->getModelSpaceId(), OdDb::kDrcIgnore);

    const OdDbObjectId copied = layerTable(*target)->getAt(QStringLiteral("TERMINALS"));
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.openObjectAs<OdDbSymbolTableRecord>()->getName(), QStringLiteral("Terminals"));
}

}  // namespace
