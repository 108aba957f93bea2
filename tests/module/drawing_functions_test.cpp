// The drawing inspections and the opening of a project page, through the host
// as the add-in's scripts call them, on drawings the test builds.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/host/HostKernel.h"
#include "platform/oda/OdDbAdsName.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/win/Dialogs.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "src/settings/Messages.h"
#include "tests/module/HandlerFixture.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

// (ename_of "handle"): a list holding the entity name of that handle.
int enameOf()
{
    const HandlerArguments arguments;
    OdDbDatabase* database = CurrentDatabase();
    if (!database || !arguments.isType(0, RTSTR))
        return arguments.invalid(QStringLiteral("ename_of"));
    resbuf* name = acutNewRb(RTENAME);
    odGetAdsName(name->resval.rlname, database->getOdDbObjectId(OdDbHandle(arguments.textAt(0))));
    arguments.services()->returnList(name);
    acutRelRb(name);
    return RTNORM;
}

struct Tagged {
    const char* tag;
    double x, y;
};

class DrawingFunctionsTest : public HandlerFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        HandlerFixture::SetUp();
        defineFunctions();
    }

    static void defineFunctions()
    {
        host::DefineFunction(u"UTIL_LOCALIZA_SEQUENCIAL", recordingStatus<vxfn::UTIL_LOCALIZA_SEQUENCIAL>);
        host::DefineFunction(u"KYOpenFile", recordingStatus<vxfn::KYOpenFile>);
        host::DefineFunction(u"EntidadesAbertas", recordingStatus<vxfn::EntidadesAbertas>);
        host::DefineFunction(u"ename_of", enameOf);
    }

    OdDbDatabase& database() const { return *m_document->database(); }

    QString line(double y) const
    {
        auto entity = OdDbLine::createObject();
        entity->setStartPoint({0, y, 0});
        entity->setEndPoint({10, y, 0});
        auto modelSpace = database().getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
        return modelSpace->appendOdDbEntity(entity).handle().ascii();
    }

    // A terminal strip reference at the origin with attributes at the given places.
    QString strip(const QList<Tagged>& attributes) const
    {
        auto blocks = database().getBlockTableId().openObjectAs<OdDbBlockTable>(OdDb::kForWrite);
        auto block = OdDbBlockTableRecord::createObject();
        block->setName(QStringLiteral("REGUA"));
        const OdDbObjectId blockId = blocks->add(block);
        auto modelSpace = database().getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
        auto reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        const QString handle = modelSpace->appendOdDbEntity(reference).handle().ascii();
        for (const Tagged& tagged : attributes) {
            auto attribute = OdDbAttribute::createObject();
            attribute->setTag(QString::fromUtf8(tagged.tag));
            attribute->setTextString(QStringLiteral("x"));
            attribute->setPosition({tagged.x, tagged.y, 0});
            reference->appendAttribute(attribute);
        }
        return handle;
    }

    // A drawing file written by the project's writer, with the layers given.
    QString drawingFile(const QString& name, const QStringList& layers) const
    {
        const auto drawing = OdDbDatabase::createEmpty();
        {
            auto table = drawing->getLayerTableId().openObjectAs<OdDbLayerTable>(OdDb::kForWrite);
            for (const QString& layer : layers) {
                auto record = OdDbLayerTableRecord::createObject();
                record->setName(layer);
                table->add(record);
            }
        }
        const QString path = m_temp.filePath(name);
        odWriteDrawing(*drawing, path, QStringLiteral("AC1018"));
        return path;
    }

    static uint16_t documentCount() { return GetFxSystemServices()->documentManager()->documentCount(); }

    QTemporaryDir m_temp;
    ScopedEnvironmentVariable m_programData{"PROGRAMDATA", m_temp.path()};
};

TEST_F(DrawingFunctionsTest, LocatesTheNearestNumberedAttributeOnEachSide)
{
    // The point is (10, 0). Left of it: LOCAL_1 at 10, LOCAL_2 at 5.83, Local_5 at 5.66.
    // Right of it: LOCAL_12 at 10, LOCAL_7 and LOCAL_3 both at 5. On its vertical:
    // LOCAL_8, never a candidate. OUTRO_40 is nearest of all but another pattern.
    const QString handle = strip({{"LOCAL_1", 0, 0}, {"LOCAL_2", 5, 3}, {"Local_5", 6, -4}, {"LOCAL_12", 20, 0},
                                  {"LOCAL_7", 13, 4}, {"LOCAL_3", 14, 3}, {"LOCAL_8", 10, 0.5}, {"OUTRO_40", 10.5, 0}});
    struct Case {
        const char* arguments;   // after the entity name
        int expected;
    };
    const Case cases[] = {
        {"'(10.0 0.0 0.0)", 5},      // side defaults to 1: left of the point
        {"'(10.0 0.0 0.0) 1", 5},
        {"'(10 0) 3", 5},            // a point of two integers, any positive side
        {"'(10.0 0.0 0.0) 0.5", 5},
        {"'(10.0 0.0 0.0) -1", 3},   // right: equal distances, the smaller number wins
        {"'(10.0 0.0 0.0) -2.5", 3},
        {"'(10.0 0.0 0.0) 0", -1},   // side 0: no candidates
        {"'(10.0 0.0 0.0) nil", 5},  // not a number: the default side
        {"'(30.0 0.0 0.0) -1", -1},  // nothing right of x = 30
        {"'(30.0 0.0 0.0)", 12},
    };
    for (const Case& c : cases) {
        const host::Evaluation call = host::Evaluate(
            QStringLiteral("(UTIL_LOCALIZA_SEQUENCIAL (car (ename_of \"%1\")) %2)").arg(handle, QString::fromUtf8(c.arguments)));
        EXPECT_EQ(call.value, QString::number(c.expected)) << c.arguments << " " << call.output.toStdString();
        EXPECT_EQ(g_lastStatus, c.expected) << c.arguments;
    }

    // The pattern comes from the scripts; the wildcard's characters carry the number.
    host::SetVariable(QStringLiteral("*VX_ATT_FORMATO*"), QStringLiteral("outro_*"));
    const QString call = QStringLiteral("(UTIL_LOCALIZA_SEQUENCIAL (car (ename_of \"%1\")) '(10.0 0.0 0.0) %2)");
    EXPECT_EQ(host::Evaluate(call.arg(handle, "-1")).value, "40");
    EXPECT_EQ(host::Evaluate(call.arg(handle, "1")).value, "-1");
    // One digit only: LOCAL_12, nearest to (30, 0), is left out and LOCAL_3 is next.
    host::SetVariable(QStringLiteral("*VX_ATT_FORMATO*"), QStringLiteral("LOCAL_#"));
    const QString far = QStringLiteral("(UTIL_LOCALIZA_SEQUENCIAL (car (ename_of \"%1\")) '(30.0 0.0 0.0))");
    EXPECT_EQ(host::Evaluate(far.arg(handle)).value, "3");
}

TEST_F(DrawingFunctionsTest, LocateWithoutAReferenceOrAPointGivesMinusOne)
{
    const QString handle = strip({{"LOCAL_1", 0, 0}});
    const QString lineHandle = line(5);
    for (const QString& arguments : {QString(), QStringLiteral("(car (ename_of \"%1\"))").arg(handle),
                                     QStringLiteral("\"%1\" '(10.0 0.0 0.0)").arg(handle),
                                     QStringLiteral("(car (ename_of \"%1\")) \"10,0\"").arg(handle),
                                     QStringLiteral("(car (ename_of \"%1\")) '(10.0)").arg(handle),
                                     QStringLiteral("(car (ename_of \"%1\")) '(10.0 0.0 0.0)").arg(lineHandle)}) {
        const host::Evaluation call = host::Evaluate(QStringLiteral("(UTIL_LOCALIZA_SEQUENCIAL %1)").arg(arguments));
        EXPECT_EQ(call.value, "-1") << arguments.toStdString();
        EXPECT_EQ(call.output, "") << arguments.toStdString();
        EXPECT_EQ(g_lastStatus, -1) << arguments.toStdString();
    }
}

TEST_F(DrawingFunctionsTest, OpenFileOpensOnlyProjectPages)
{
    const QString page = drawingFile("page.dxf", {"VX_FREEZE", "PAG_01"});
    const QString plain = drawingFile("plain.dxf", {"PAG_01"});
    QFile garbage(m_temp.filePath("garbage.dwg"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a drawing\n");
    garbage.close();
    const uint16_t before = documentCount();

    // Not a project page: the message, and nothing opened.
    win::QueueAnswer(plain);
    host::Evaluation call = host::Evaluate(QStringLiteral("(KYOpenFile)"));
    EXPECT_FALSE(UtilMessage(163).isEmpty());
    EXPECT_EQ(call.output, QStringLiteral("[open file]  (Drawings( *.dwg *.dxf );;) -> %1\n[message box] : %2 [OK] -> OK\n")
                               .arg(plain, UtilMessage(163)));
    EXPECT_EQ(call.value, "");
    EXPECT_EQ(g_lastStatus, 1);
    EXPECT_EQ(documentCount(), before);

    // Cancelled: nothing at all.
    win::QueueAnswer(QStringLiteral("cancel"));
    call = host::Evaluate(QStringLiteral("(KYOpenFile)"));
    EXPECT_EQ(call.output, "[open file]  (Drawings( *.dwg *.dxf );;) -> Cancel\n");
    EXPECT_EQ(documentCount(), before);

    // Not a drawing: named on the command line, not opened.
    win::QueueAnswer(garbage.fileName());
    call = host::Evaluate(QStringLiteral("(KYOpenFile)"));
    EXPECT_TRUE(call.output.contains(garbage.fileName())) << call.output.toStdString();
    EXPECT_FALSE(call.output.contains("[message box]")) << call.output.toStdString();
    EXPECT_EQ(documentCount(), before);
    EXPECT_EQ(g_lastStatus, 1);

    // A project page opens as the active document.
    win::QueueAnswer(page);
    call = host::Evaluate(QStringLiteral("(KYOpenFile)"));
    EXPECT_EQ(call.output, QStringLiteral("[open file]  (Drawings( *.dwg *.dxf );;) -> %1\n").arg(page));
    EXPECT_EQ(call.value, "");
    EXPECT_EQ(g_lastStatus, 1);
    ASSERT_EQ(documentCount(), before + 1);
    CFxDocument* opened = ACTIVE_DOCUMENT();
    ASSERT_NE(opened, m_document);
    EXPECT_EQ(opened->fileName(), page);
    EXPECT_TRUE(opened->database()->getLayerTableId().openObjectAs<OdDbLayerTable>()->has(QStringLiteral("PAG_01")));
}

TEST_F(DrawingFunctionsTest, OpenEntitiesListsWhatOthersStillHold)
{
    const QString first = line(0);
    const QString second = line(1);
    const QString third = line(2);
    EXPECT_EQ(host::Evaluate(QStringLiteral("(EntidadesAbertas)")).output, "\n\nEnd\n");

    const OdDbObjectPtr held = database().getOdDbObjectId(OdDbHandle(first)).openObject();
    const OdDbObjectPtr heldTwice = database().getOdDbObjectId(OdDbHandle(third)).openObject();
    const OdDbObjectPtr again = heldTwice;
    const host::Evaluation call = host::Evaluate(QStringLiteral("(EntidadesAbertas)"));
    EXPECT_EQ(call.output, QStringLiteral("\n\n%1 -> 2\n%2 -> 3\nEnd\n").arg(first, third));
    EXPECT_FALSE(call.output.contains(second + " ->"));
    EXPECT_EQ(call.value, "");
    EXPECT_EQ(g_lastStatus, 1);
}

}  // namespace
