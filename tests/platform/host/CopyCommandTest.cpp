// The host's "COPY@" command and the object and point prompts behind it,
// answered through the dialog seam.
#include "platform/host/CopyCommand.h"
#include "platform/host/Selection.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/win/Dialogs.h"
#include "tests/platform/host/FreshDocumentTest.h"

namespace {

class CopyCommand : public FreshDocumentTest {
protected:
    void SetUp() override
    {
        FreshDocumentTest::SetUp();
        // Drops answers left in the queue, so every prompt in this test reads only answers this
        // test queued.
        win::ClearAnswers();
    }
    void TearDown() override
    {
        // Drops answers a test queued that no prompt consumed, before the document closes.
        win::ClearAnswers();
        FreshDocumentTest::TearDown();
    }

    // The drawing of the document opened by FreshDocumentTest::SetUp; valid only between SetUp and
    // TearDown.
    OdDbDatabase& database() { return *ACTIVE_DOCUMENT()->database(); }

    // Appends the line to model space and returns its id; model space is opened for write just for
    // the append.
    OdDbObjectId line(OdGePoint3d from, OdGePoint3d to)
    {
        auto modelSpace = database().getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
        auto entity = OdDbLine::createObject();
        entity->setStartPoint(from);
        entity->setEndPoint(to);
        return modelSpace->appendOdDbEntity(entity);
    }

    // A reference of an empty block at (x, y) with one attribute "TAG" at the same place.
    OdDbObjectId reference(double x, double y)
    {
        // Each call adds another block record named B to the block table before the reference can
        // point to it.
        auto blocks = database().getBlockTableId().openObjectAs<OdDbBlockTable>(OdDb::kForWrite);
        auto block = OdDbBlockTableRecord::createObject();
        block->setName(QStringLiteral("B"));
        const OdDbObjectId blockId = blocks->add(block);
        auto modelSpace = database().getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
        auto ref = OdDbBlockReference::createObject();
        ref->setBlockTableRecord(blockId);
        ref->setPosition({x, y, 0});
        const OdDbObjectId id = modelSpace->appendOdDbEntity(ref);
        auto attribute = OdDbAttribute::createObject();
        attribute->setTag(QStringLiteral("TAG"));
        attribute->setTextString(QStringLiteral("K1"));
        attribute->setPosition({x, y, 0});
        ref->appendAttribute(attribute);
        return id;
    }

    // Ids come in the order model space holds them; the tests rely on copies following the
    // originals.
    OdDbObjectIdArray modelSpaceIds()
    {
        return database().getModelSpaceId().openObjectAs<OdDbBlockTableRecord>()->entityIds();
    }
};

TEST_F(CopyCommand, CopiesTheSelectionByTheDisplacementBetweenTheTwoPoints)
{
    const OdDbObjectId original = line({1, 1, 0}, {3, 1, 0});
    const OdDbObjectId ref = reference(5, 5);
    // With a pick-first selection in place, COPY@ does not ask for objects, only for the second
    // point.
    host::SetPickFirstSelection(database(), {original, ref});
    // Answers the second-point prompt; with base (1,1,0) from the call, the displacement is
    // (10,20,0).
    win::QueueAnswer(QStringLiteral("11,21"));

    const host::Evaluation e = host::Evaluate("(command \"_.COPY@\" '(1.0 1.0 0.0))");
    EXPECT_TRUE(e.output.contains("Specify second point")) << e.output.toStdString();
    EXPECT_TRUE(e.output.contains("2 of 2 objects copied")) << e.output.toStdString();

    const OdDbObjectIdArray ids = modelSpaceIds();
    // Two originals plus two copies, the copies at indices 2 and 3 in selection order.
    ASSERT_EQ(ids.size(), 4u);
    const auto copy = ids[2].openObjectAs<OdDbLine>();
    // Start (1,1)+(10,20) gives (11,21), end (3,1)+(10,20) gives (13,21); the original line stays
    // where it was.
    EXPECT_EQ(copy->startPoint(), (OdGePoint3d{11, 21, 0}));
    EXPECT_EQ(copy->endPoint(), (OdGePoint3d{13, 21, 0}));
    const auto before = original.openObjectAs<OdDbLine>();
    EXPECT_EQ(before->startPoint(), (OdGePoint3d{1, 1, 0}));

    const auto refCopy = ids[3].openObjectAs<OdDbBlockReference>();
    // (5,5)+(10,20) gives (15,25), and the attribute moves by the same displacement.
    EXPECT_EQ(refCopy->position(), (OdGePoint3d{15, 25, 0}));
    const OdDbObjectIdArray attributes = refCopy->attributeIds();
    ASSERT_EQ(attributes.size(), 1u);
    const auto attribute = attributes[0].openObjectAs<OdDbAttribute>();
    EXPECT_EQ(attribute->textString(), QStringLiteral("K1"));
    EXPECT_EQ(attribute->position(), (OdGePoint3d{15, 25, 0}));
    // The copy carries its own attribute object, not the original's.
    EXPECT_NE(attributes[0], ref.openObjectAs<OdDbBlockReference>()->attributeIds()[0]);
}

TEST_F(CopyCommand, CancelledOrUnreadablePointCopiesNothing)
{
    host::SetPickFirstSelection(database(), {line({0, 0, 0}, {1, 0, 0})});
    // Each answer fails the second-point prompt: a cancel, a coordinate that is not a number, and
    // four coordinates.
    for (const char* answer : {"cancel", "ten,20", "1,2,3,4"}) {
        SCOPED_TRACE(answer);
        win::QueueAnswer(QString::fromLatin1(answer));
        // The base here has only two coordinates; model space must still hold just the original
        // line afterwards.
        host::Evaluate("(command \"COPY@\" '(0.0 0.0))");
        EXPECT_EQ(modelSpaceIds().size(), 1u);
    }
    // Both points given: nothing is asked.
    host::Evaluate("(command \"COPY@\" '(0.0 0.0) '(0.0 5.0))");
    // The count goes from 1 to 2: the one line is copied by the displacement (0,5,0).
    EXPECT_EQ(modelSpaceIds().size(), 2u);
    // No answer is left, so each of the three loop answers was read by a prompt.
    EXPECT_EQ(win::PendingAnswers(), 0);
}

TEST_F(CopyCommand, EmptyOrErasedSelectionSaysNothingSelected)
{
    const OdDbObjectId gone = line({0, 0, 0}, {1, 0, 0});
    // Erased before it is put into the pick-first set, so the set holds only an erased id and
    // counts as empty.
    gone.openObject(OdDb::kForWrite)->erase();
    host::SetPickFirstSelection(database(), {gone});
    const host::Evaluation e = host::Evaluate("(command \"COPY@\" '(0.0 0.0))");
    // The whole output is compared, so nothing else may be printed.
    EXPECT_EQ(e.output, QStringLiteral("Nothing selected.\n"));
}

TEST_F(CopyCommand, SelectionPromptTakesKnownEntityHandlesOnce)
{
    const OdDbObjectId a = line({0, 0, 0}, {1, 0, 0});
    const OdDbObjectId b = line({0, 1, 0}, {1, 1, 0});
    const OdDbObjectId erased = line({0, 2, 0}, {1, 2, 0});
    erased.openObject(OdDb::kForWrite)->erase();
    const QString layerTable = database().getLayerTableId().handle().ascii();
    // The answer mixes commas and spaces, repeats a's handle, and adds an unknown handle, a word
    // that is not hex, an erased entity's handle and the layer table's handle, which is not an
    // entity.
    win::QueueAnswer(QStringLiteral("%1, %2 %1 FFFFF zz %3 %4")
                         .arg(b.handle().ascii(), a.handle().ascii(), erased.handle().ascii(), layerTable));
    // Only b then a survive, each once, in the order first seen.
    EXPECT_EQ(host::PromptSelection(database(), QStringLiteral("Select objects: ")), (OdDbObjectIdArray{b, a}));
    win::QueueAnswer(QStringLiteral("handles=%1").arg(a.handle().ascii()));
    // With the handles= word in front, the handle is still read.
    EXPECT_EQ(host::PromptSelection(database(), QStringLiteral("Select objects: ")), (OdDbObjectIdArray{a}));
    win::QueueAnswer(QStringLiteral("cancel"));
    // A cancel gives an empty selection.
    EXPECT_TRUE(host::PromptSelection(database(), QStringLiteral("Select objects: ")).empty());
}

}  // namespace
