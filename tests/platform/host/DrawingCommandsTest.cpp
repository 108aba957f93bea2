// The host's drawing commands "-PURGE" and "AUDIT", run in a document and on a
// drawing held by a batch job, which must leave the active document alone.
#include "platform/host/DrawingCommands.h"
#include "platform/host/HostKernel.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbLine.h"
#include "platform/host/resbuf.h"

#include <gtest/gtest.h>

namespace {

// A drawing with an unused layer SPARE and a line on the undefined layer GHOST.
void prepare(OdDbDatabase& db)
{
    auto layer = OdDbLayerTableRecord::createObject();
    layer->setName(QStringLiteral("SPARE"));
    db.getLayerTableId().openObjectAs<OdDbSymbolTable>(OdDb::kForWrite)->add(layer);
    auto line = OdDbLine::createObject();
    line->setEndPoint({1, 1, 0});
    // Only the name is set; no GHOST record is added to the layer table, and audit counts that as
    // one error.
    line->setLayer(QStringLiteral("GHOST"));
    db.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(line);
}

bool hasLayer(const OdDbDatabase& db, const char* name)
{
    // Looks the name up in the layer table, opened for read.
    return db.getLayerTableId().openObjectAs<OdDbSymbolTable>()->has(QString::fromLatin1(name));
}

QString lineLayer(const OdDbDatabase& db)
{
    const auto modelSpace = db.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    // The first model-space entity, which is the one line prepare adds.
    return modelSpace->entityIds().front().openObjectAs<OdDbEntity>()->layer();
}

class DrawingCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::CreateHost();
        host::CloseAllDocuments();
        // Each test gets a fresh document prepared as above.
        m_document = host::OpenDocument();
        prepare(*m_document->database());
        // Drops what opening and preparing printed, so later checks see only what each command
        // prints.
        host::TakeCommandLineOutput();
    }
    void TearDown() override { host::CloseAllDocuments(); }
    CFxDocument* m_document = nullptr;
};

TEST_F(DrawingCommandsTest, PurgeAndAuditWorkOnTheDocumentsDrawing)
{
    OdDbDatabase& db = *m_document->database();
    // Audit without fixing reports and changes nothing.
    EXPECT_EQ(host::RunCommand(*m_document, QStringLiteral("_audit"), {QStringLiteral("_NO")}), RTNORM);
    EXPECT_EQ(lineLayer(db), QStringLiteral("GHOST"));
    // One error is found (the GHOST layer) and none fixed, since the answer was No.
    EXPECT_TRUE(host::TakeCommandLineOutput().contains(QStringLiteral("Total errors found 1 fixed 0")));

    EXPECT_EQ(host::RunCommand(*m_document, QStringLiteral("-purge"),
                               {QStringLiteral("_ALL"), QStringLiteral("*"), QStringLiteral("_NO")}), RTNORM);
    EXPECT_FALSE(hasLayer(db, "SPARE"));
    // Only SPARE goes; GHOST is still missing from the layer table until the audit below.
    EXPECT_TRUE(host::TakeCommandLineOutput().contains(QStringLiteral("Deleting LAYER SPARE.\n")));

    // The fix makes the missing layer again rather than moving the line to "0".
    EXPECT_EQ(host::RunCommand(*m_document, QStringLiteral("_audit"), {QStringLiteral("_YES")}), RTNORM);
    EXPECT_EQ(lineLayer(db), QStringLiteral("GHOST"));
    // After the fix GHOST exists in the layer table.
    EXPECT_TRUE(hasLayer(db, "GHOST"));
    EXPECT_TRUE(host::TakeCommandLineOutput().contains(QStringLiteral("Total errors found 1 fixed 1")));
}

TEST_F(DrawingCommandsTest, PurgeRefusesOptionsItDoesNotKnow)
{
    // No inputs at all, and an option other than _ALL: both give RTERROR and leave SPARE in place.
    for (const QVariantList& inputs : {QVariantList{}, QVariantList{QStringLiteral("_BLOCKS"), QStringLiteral("*")}}) {
        EXPECT_EQ(host::RunCommand(*m_document, QStringLiteral("-purge"), inputs), RTERROR);
        EXPECT_TRUE(hasLayer(*m_document->database(), "SPARE"));
    }
}

TEST_F(DrawingCommandsTest, CommandsOnAHeldDrawingLeaveTheActiveDocumentAlone)
{
    // A drawing not opened as a document, prepared the same way as the document's drawing.
    auto held = OdDbDatabase::createEmpty();
    prepare(*held);
    // The path is passed only as the drawing's name; the test reads nothing from it.
    EXPECT_EQ(host::RunCommandOnDrawing(*held, QStringLiteral("/tmp/held.dwg"), QStringLiteral("-purge"),
                                        {QStringLiteral("_ALL"), QStringLiteral("*"), QStringLiteral("_NO")}), RTNORM);
    EXPECT_EQ(host::RunCommandOnDrawing(*held, QStringLiteral("/tmp/held.dwg"), QStringLiteral("_audit"),
                                        {QStringLiteral("_YES")}), RTNORM);
    EXPECT_FALSE(hasLayer(*held, "SPARE"));
    EXPECT_TRUE(hasLayer(*held, "GHOST"));
    // The document's drawing keeps SPARE and its line's layer, so both commands touched only the
    // held drawing.
    EXPECT_TRUE(hasLayer(*m_document->database(), "SPARE"));
    EXPECT_EQ(lineLayer(*m_document->database()), QStringLiteral("GHOST"));
}

}  // namespace
