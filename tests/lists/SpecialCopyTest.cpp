// vxCopiarEspecial through the host: the selection copied as plain geometry and
// placed with the host's copy command, the point and objects answered headless.
#include "platform/host/HostKernel.h"
#include "platform/host/Selection.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbPolyline.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/win/Dialogs.h"
#include "src/lists/SpecialCopy.h"
#include "src/model/DrawingAccess.h"
#include "src/module/Handlers.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with a fresh document holding a line (m_line) and a K-REL reference
// (m_reference), in that order. Dialog answers are cleared, and the two applications used by their
// XData are registered.
class SpecialCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::CreateHost();
        host::CloseAllDocuments();
        m_document = host::OpenDocument();
        host::DefineFunction(u"vxCopiarEspecial", vxfn::vxCopiarEspecial);
        win::ClearAnswers();
        for (const char* app : {"RUR_VX", "RUR_VX_FIO"})
            vx::EnsureRegApp(QString::fromLatin1(app), database());
        // The line is appended first and the component second, and added() relies on this order to
        // skip them.
        m_line = line();
        m_reference = component();
        // Drains setup output, so the evaluation output holds only the copy's messages.
        host::TakeCommandLineOutput();
    }
    void TearDown() override
    {
        win::ClearAnswers();
        host::CloseAllDocuments();
    }

    OdDbDatabase& database() { return *m_document->database(); }
    OdDbBlockTableRecordPtr modelSpace(OdDb::OpenMode mode = OdDb::kForRead)
    {
        return database().getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(mode);
    }

    // A wire-like line (2,3)-(7,3) carrying XData.
    OdDbObjectId line()
    {
        auto entity = OdDbLine::createObject();
        entity->setStartPoint({2, 3, 0});
        entity->setEndPoint({7, 3, 0});
        const OdDbObjectId id = modelSpace(OdDb::kForWrite)->appendOdDbEntity(entity);
        entity->setXData({{1001, QStringLiteral("RUR_VX_FIO")}, {1000, QStringLiteral("W1")}});
        return id;
    }

    // A component at (100,100): a 10 x 10 outline carrying XData, and three
    // attributes: TAG visible with a value, DESC visible and empty, SERIE invisible.
    OdDbObjectId component()
    {
        // Defines K-REL with a closed 10 x 10 outline from (0,0) and three attribute definitions
        // at (1,1). These carry colour 3, rotation 0.5, width factor 0.8 and layer TEXTOS.
        auto blocks = database().getBlockTableId().openObjectAs<OdDbBlockTable>(OdDb::kForWrite);
        auto block = OdDbBlockTableRecord::createObject();
        block->setName(QStringLiteral("K-REL"));
        const OdDbObjectId blockId = blocks->add(block);
        auto outline = OdDbPolyline::createObject();
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
            outline->addVertexAt(outline->numVerts(), x, y);
        outline->setClosed(true);
        block->appendOdDbEntity(outline);
        outline->setXData({{1001, QStringLiteral("RUR_VX")}, {1000, QStringLiteral("inner")}});
        for (const char* tag : {"TAG", "DESC", "SERIE"}) {
            auto definition = OdDbAttributeDefinition::createObject();
            definition->setTag(QString::fromLatin1(tag));
            definition->setPosition({1, 1, 0});
            definition->setHeight(0);   // a zero height is not taken
            definition->setColorIndex(3);
            definition->setRotation(0.5);
            definition->setWidthFactor(0.8);
            definition->setLayer(QStringLiteral("TEXTOS"));
            block->appendOdDbEntity(definition);
        }

        // The reference sits at (100,100) with its attributes at (101,101). DESC holds only spaces
        // and SERIE is invisible, so only TAG shows a value.
        auto reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        reference->setPosition({100, 100, 0});
        const OdDbObjectId id = modelSpace(OdDb::kForWrite)->appendOdDbEntity(reference);
        const struct {
            const char* tag;
            const char* value;
            bool invisible;
        } attributes[] = {{"TAG", "K1", false}, {"DESC", "  ", false}, {"SERIE", "X9", true}};
        for (const auto& a : attributes) {
            auto attribute = OdDbAttribute::createObject();
            attribute->setTag(QString::fromLatin1(a.tag));
            attribute->setTextString(QString::fromLatin1(a.value));
            attribute->setInvisible(a.invisible);
            attribute->setPosition({101, 101, 0});
            reference->appendAttribute(attribute);
        }
        reference->setXData({{1001, QStringLiteral("RUR_VX")}, {1000, QStringLiteral("101\fIEC")}});
        return id;
    }

    // Model-space entities after the two originals.
    std::vector<OdDbEntityPtr> added()
    {
        // Skips model-space positions 0 and 1, which hold the line and the reference made in
        // SetUp.
        std::vector<OdDbEntityPtr> entities;
        const OdDbObjectIdArray ids = modelSpace()->entityIds();
        for (size_t i = 2; i < ids.size(); ++i)
            entities.push_back(ids[i].openObjectAs<OdDbEntity>());
        return entities;
    }

    // Answers are queued in order and taken by the prompts as they come. Any answers left over
    // stay queued, so they can be counted afterwards.
    host::Evaluation run(const QStringList& answers)
    {
        for (const QString& answer : answers)
            win::QueueAnswer(answer);
        const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxCopiarEspecial)"));
        EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
        EXPECT_EQ(evaluation.value, QString());   // no value
        return evaluation;
    }

    CFxDocument* m_document = nullptr;
    OdDbObjectId m_line;
    OdDbObjectId m_reference;
};

// The base is (2,3) and the chosen point is (12,-7), a shift of (10,-10). The line goes to
// (12,-7)-(17,-7). The outline's first vertex goes from (100,100) to (110,90), and TAG's text from
// (101,101) to (111,91). DESC and SERIE give no text, so three objects result.
TEST_F(SpecialCopyTest, LineCopiedAsItIsAndComponentAsGeometryWithItsShownValue)
{
    host::SetPickFirstSelection(database(), {m_line, m_reference});
    // The base point is the lower-left corner of the first object: (2,3).
    const host::Evaluation evaluation = run({QStringLiteral("12,-7")});
    EXPECT_TRUE(evaluation.output.contains(QStringLiteral("3 of 3 objects copied"))) << evaluation.output.toStdString();

    const std::vector<OdDbEntityPtr> copies = added();
    ASSERT_EQ(copies.size(), 3u);
    // cast gives a null pointer when the copy is not a line, which the ASSERT catches.
    const auto copiedLine = copies[0].cast<OdDbLine>();
    ASSERT_TRUE(copiedLine);
    EXPECT_EQ(copiedLine->startPoint(), (OdGePoint3d{12, -7, 0}));
    EXPECT_EQ(copiedLine->endPoint(), (OdGePoint3d{17, -7, 0}));

    const auto outline = copies[1].cast<OdDbPolyline>();
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->getPointAt(0), (OdGePoint3d{110, 90, 0}));

    const auto text = copies[2].cast<OdDbText>();
    ASSERT_TRUE(text);
    // A plain text and not an attribute definition. It takes the definition's colour, layer,
    // rotation and width factor, while the zero height gives way to 2.5.
    EXPECT_FALSE(copies[2].cast<OdDbAttributeDefinition>());
    EXPECT_EQ(text->textString(), QStringLiteral("K1"));
    EXPECT_EQ(text->position(), (OdGePoint3d{111, 91, 0}));
    EXPECT_EQ(text->colorIndex(), 3);
    EXPECT_EQ(text->layer(), QStringLiteral("TEXTOS"));
    EXPECT_DOUBLE_EQ(text->rotation(), 0.5);
    EXPECT_DOUBLE_EQ(text->widthFactor(), 0.8);
    EXPECT_DOUBLE_EQ(text->height(), 2.5);

    for (const OdDbEntityPtr& copy : copies)
        EXPECT_TRUE(copy->xDataApps().isEmpty()) << copy->dxfName().toStdString();
    // The originals are untouched and the temporaries are gone.
    EXPECT_TRUE(m_line.openObject()->hasXData(QStringLiteral("RUR_VX_FIO")));
    // The reference keeps all three attributes after the copy.
    EXPECT_EQ(m_reference.openObjectAs<OdDbBlockReference>()->attributeIds().size(), 3u);
    // The pick-first selection is empty after the command.
    EXPECT_TRUE(host::PickFirstSelection(database()).empty());
}

// With no pick-first selection, "cancel" answers the object prompt. The queued "0,0" is never
// taken, which shows the point prompt was never reached.
TEST_F(SpecialCopyTest, NothingSelectedAsksForObjectsAndCancelCopiesNothing)
{
    const host::Evaluation evaluation = run({QStringLiteral("cancel"), QStringLiteral("0,0")});
    EXPECT_TRUE(evaluation.output.contains(QStringLiteral("No objects selected."))) << evaluation.output.toStdString();
    EXPECT_TRUE(added().empty());
    EXPECT_EQ(win::PendingAnswers(), 1);   // no point was asked for
}

TEST_F(SpecialCopyTest, ObjectsNamedAtThePromptAreCopied)
{
    // The handle answers the object prompt. From base (2,3), the point (2,13) shifts the line by
    // (0,10).
    run({m_line.handle().ascii(), QStringLiteral("2,13")});
    const std::vector<OdDbEntityPtr> copies = added();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].cast<OdDbLine>()->startPoint(), (OdGePoint3d{2, 13, 0}));
}

TEST_F(SpecialCopyTest, CancelledPlacementLeavesNoTemporaryBehind)
{
    // Here the reference comes first, so the base is (100,100). Cancelling at the point prompt
    // must leave nothing in model space after the originals.
    host::SetPickFirstSelection(database(), {m_reference, m_line});
    run({QStringLiteral("cancel")});
    EXPECT_TRUE(added().empty());
}

TEST_F(SpecialCopyTest, BaseIsTheLowerLeftCornerOfTheObjectWithItsTexts)
{
    // For the line, the lower-left corner is its start point (2,3).
    EXPECT_EQ(vx::LowerLeftCorner(m_line), (OdGePoint3d{2, 3, 0}));
    // The outline from (100,100) and the texts at (101,101) give a lower-left corner of (100,100)
    // for the component.
    EXPECT_EQ(vx::LowerLeftCorner(m_reference), (OdGePoint3d{100, 100, 0}));
    // A null id gives the origin.
    EXPECT_EQ(vx::LowerLeftCorner(OdDbObjectId()), (OdGePoint3d{0, 0, 0}));
}

}  // namespace
