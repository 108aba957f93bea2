// A drawing written by ezdxf reads back with every value, and our copy of it keeps
// every value when ezdxf reads it.
#include "OdaTestSupport.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbText.h"
#include "platform/oda/OdDbXrecord.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks one fixed set of values that the ezdxf fixture script puts in a drawing. It runs on the
// drawing ezdxf wrote and again on each of our saved copies, so a value lost in reading or in
// writing fails here. An ASSERT failing in this helper returns only from the helper, and the
// calling loop then goes on to its next step.
void checkValues(OdDbDatabase& db)
{
    auto layers = db.getLayerTableId().openObjectAs<OdDbSymbolTable>();
    auto page = layers->getAt(QStringLiteral("PAGE1")).openObjectAs<OdDbLayerTableRecord>();
    EXPECT_EQ(page->colorIndex(), 3);
    // An XData chain comes back whole, with the application-name entry first, so index 1 is the
    // first value and a size of 2 means one value after the name.
    const OdDbTypedValues cover = page->xData(QStringLiteral("RUR_VX_CAPA"));
    ASSERT_EQ(cover.size(), 2u);
    EXPECT_EQ(cover[1].string(), QStringLiteral("cover"));

    // tryOpenObjectAs gives null for entities of other kinds, so only block references are kept;
    // if model space held several, the last one would be the one checked.
    OdDbBlockReferencePtr reference;
    for (const auto& id : db.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>()->entityIds())
        if (auto candidate = id.tryOpenObjectAs<OdDbBlockReference>())
            reference = candidate;
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->blockTableRecord().openObjectAs<OdDbBlockTableRecord>()->getName(), QStringLiteral("BORNE1"));
    EXPECT_EQ(reference->position(), (OdGePoint3d{10, 20, 0}));
    // The rotation is a radian angle that has passed through DXF text, so it is compared within a
    // tolerance rather than exactly.
    EXPECT_NEAR(reference->rotation(), M_PI / 2, 1e-12);
    EXPECT_EQ(reference->scaleFactors().sx, 2);
    QMap<QString, QString> values;
    for (const auto& id : reference->attributeIds()) {
        auto attribute = id.openObjectAs<OdDbAttribute>();
        values[attribute->tag()] = attribute->textString();
        // Each attribute is checked: only REGUA must be invisible, and any other tag must be
        // visible.
        EXPECT_EQ(attribute->isInvisible(), attribute->tag() == QLatin1String("REGUA"));
    }
    EXPECT_EQ(values, (QMap<QString, QString>{{QStringLiteral("NUMERO"), QStringLiteral("12")}, {QStringLiteral("REGUA"), QStringLiteral("X1")}}));

    const OdDbTypedValues vx = reference->xData(QStringLiteral("RUR_VX"));
    // Six entries are the name plus five values. The value 70000 is larger than a 16-bit integer
    // can hold, so it checks that a wider integer survives the round trip beside the short one.
    ASSERT_EQ(vx.size(), 6u);
    EXPECT_EQ(vx[1].string(), QStringLiteral("CAT\x0cSTD"));
    // The group code is checked as well as the value, so a short integer written back under
    // another integer code fails.
    EXPECT_EQ(vx[2].code(), 1070);
    EXPECT_EQ(vx[2].integer(), 3);
    EXPECT_EQ(vx[3].real(), 2.5);
    EXPECT_EQ(vx[4].integer(), 70000);
    EXPECT_EQ(vx[5].point(), (OdGePoint3d{1, 2, 3}));
    const OdDbTypedValues wire = reference->xData(QStringLiteral("RUR_VX_WIRE"));
    ASSERT_EQ(wire.size(), 4u);
    EXPECT_EQ(wire[1].string(), QStringLiteral("{"));

    auto block = reference->blockTableRecord().openObjectAs<OdDbBlockTableRecord>();
    QStringList prompts;
    for (const auto& id : block->attributeDefinitionIds())
        prompts << id.openObjectAs<OdDbAttributeDefinition>()->prompt();
    EXPECT_TRUE(prompts.contains(QStringLiteral("Number?")));

    // The path taken is the named objects dictionary, then ESQ_VIRTUAL_VX, then the xrecord E1 and
    // a nested dictionary INNER holding I1. This proves that nested dictionaries and their xrecord
    // chains travel intact.
    auto nod = db.getNamedObjectsDictionaryId().openObjectAs<OdDbDictionary>();
    auto virtualObjects = nod->getAt(QStringLiteral("ESQ_VIRTUAL_VX")).openObjectAs<OdDbDictionary>();
    const OdDbTypedValues entry = virtualObjects->getAt(QStringLiteral("E1")).openObjectAs<OdDbXrecord>()->rbChain();
    ASSERT_EQ(entry.size(), 5u);
    EXPECT_EQ(entry[1].code(), 2);
    EXPECT_EQ(entry[1].string(), QStringLiteral("NA-1"));
    EXPECT_EQ(entry[2].point(), (OdGePoint3d{1, 2, 3}));
    EXPECT_EQ(entry[3].integer(), 5);
    auto inner = virtualObjects->getAt(QStringLiteral("INNER")).openObjectAs<OdDbDictionary>();
    const OdDbTypedValues innerChain = inner->getAt(QStringLiteral("I1")).openObjectAs<OdDbXrecord>()->rbChain();
    ASSERT_EQ(innerChain.size(), 2u);
    // This non-ASCII text must come back unchanged through each version's encoding.
    EXPECT_EQ(innerChain[1].string(), QStringLiteral("Ação"));
}

} // namespace

TEST(EzdxfInterop, DrawingWrittenByEzdxfReadsBackAndSurvivesOurSave)
{
    // The test is skipped rather than failed when python3 cannot import ezdxf.
    if (!hasEzdxf())
        GTEST_SKIP() << "ezdxf not available";
    QTemporaryDir dir;
    const QString script = fixturePath(QStringLiteral("ezdxf_drawing.py"));
    // Each version name goes to the script's make mode as the version ezdxf writes. Each source is
    // read and checked, then saved under four of our version strings. Each copy is judged both by
    // the script's verify mode and by reading it back here.
    for (const char* made : {"R2000", "R2018"}) {
        SCOPED_TRACE(made);
        const QString source = dir.filePath(QStringLiteral("source_%1.dxf").arg(QLatin1String(made)));
        // ok receives whether python exited normally with code 0. The output carries stdout and
        // stderr and is shown only on failure.
        bool ok = false;
        const QString output = runPython({script, QStringLiteral("make"), source, QLatin1String(made)}, &ok);
        ASSERT_TRUE(ok) << output.toStdString();
        auto db = odReadDrawing(source);
        checkValues(*db);
        // The nested SCOPED_TRACE entries make a failure name both the ezdxf version and the save
        // version.
        for (const char* version : {"AC1015", "AC1018", "AC1024", "AC1032"}) {
            SCOPED_TRACE(version);
            const QString copy = dir.filePath(QStringLiteral("copy_%1_%2.dxf").arg(QLatin1String(made), QLatin1String(version)));
            odWriteDrawing(*db, copy, QLatin1String(version));
            const QString verdict = runPython({script, QStringLiteral("verify"), copy}, &ok);
            EXPECT_TRUE(ok) << verdict.toStdString();
            checkValues(*odReadDrawing(copy));
        }
    }
}
