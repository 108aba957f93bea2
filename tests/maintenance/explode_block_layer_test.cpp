// vxExplodeBlockLayer through the interpreter: the references of one layer of
// model space become their block's entities, placed, with the attribute values
// they showed kept as texts.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/host/HostKernel.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbRawEntity.h"
#include "platform/oda/OdDbText.h"
#include "src/module/Handlers.h"
#include "src/settings/Messages.h"

namespace {

// Each test starts from a new empty document with vxExplodeBlockLayer registered and the command
// line emptied, so an evaluation's output holds only what that call printed; TearDown checks that
// no resbuf chain leaked.
class ExplodeBlockLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::CreateHost();
        host::CloseAllDocuments();
        m_document = host::OpenDocument();
        host::DefineFunction(u"vxExplodeBlockLayer", vxfn::vxExplodeBlockLayer);
        host::TakeCommandLineOutput();
        m_liveNodes = resbufLiveCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(resbufLiveCount(), m_liveNodes) << "a chain was not released";
        host::CloseAllDocuments();
    }

    // Follows m_document, which the locked-layer test reassigns when it reopens a document, so the
    // helpers always work on the current drawing.
    OdDbDatabase& db() { return *m_document->database(); }

    // Block RELE: a line from (0,0) to (1,0), a visible attribute definition TAG,
    // an invisible one CODIGO and a visible constant one FAB with default "ACME".
    OdDbObjectId relayBlock()
    {
        auto blocks = db().getBlockTableId().openObjectAs<OdDbBlockTable>(OdDb::kForWrite);
        // An existing RELE is returned as is, so repeated calls in one document share a single
        // definition.
        if (blocks->has(QStringLiteral("RELE")))
            return blocks->getAt(QStringLiteral("RELE"));
        auto record = OdDbBlockTableRecord::createObject();
        record->setName(QStringLiteral("RELE"));
        const OdDbObjectId id = blocks->add(record);
        auto line = OdDbLine::createObject();
        line->setStartPoint({0, 0, 0});
        line->setEndPoint({1, 0, 0});
        record->appendOdDbEntity(line);
        const struct {
            const char* tag;
            bool invisible, constant;
        } definitions[] = {{"TAG", false, false}, {"CODIGO", true, false}, {"FAB", false, true}};
        for (const auto& d : definitions) {
            auto definition = OdDbAttributeDefinition::createObject();
            definition->setTag(QString::fromLatin1(d.tag));
            definition->setInvisible(d.invisible);
            definition->setConstant(d.constant);
            // Only the constant FAB carries a default, "ACME"; once exploded it becomes the text
            // "ACME", while TAG shows the reference's own value.
            definition->setTextString(d.constant ? QStringLiteral("ACME") : QString());
            record->appendOdDbEntity(definition);
        }
        return id;
    }

    // Appends a reference to the owner's record, then gives it a visible TAG "K1" and an invisible
    // CODIGO "123" on the same layer, one unit above the insertion point; FAB gets no attribute,
    // being constant.
    OdDbObjectId place(OdDbObjectId owner, OdDbObjectId block, const QString& layer, const OdGePoint3d& at,
                       double rotation = 0, double scale = 1)
    {
        auto reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(block);
        reference->setLayer(layer);
        reference->setPosition(at);
        reference->setRotation(rotation);
        reference->setScaleFactors({scale, scale, scale});
        // The reference is added to its owner first and reopened by id, so the attributes are
        // attached to a reference that the block record already owns.
        const OdDbObjectId id = owner.openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(reference);
        auto placed = id.openObjectAs<OdDbBlockReference>(OdDb::kForWrite);
        for (const auto& [tag, value, invisible] :
             {std::tuple{"TAG", "K1", false}, std::tuple{"CODIGO", "123", true}}) {
            auto attribute = OdDbAttribute::createObject();
            attribute->setTag(QString::fromLatin1(tag));
            attribute->setTextString(QString::fromLatin1(value));
            attribute->setInvisible(invisible);
            attribute->setLayer(layer);
            attribute->setPosition({at.x, at.y + 1, 0});
            placed->appendAttribute(attribute);
        }
        return id;
    }

    // What model space holds, one word per entity in drawing order.
    QStringList modelSpace()
    {
        QStringList seen;
        auto space = db().getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
        for (const OdDbObjectId& id : space->entityIds()) {
            const OdDbObjectPtr object = id.openObject();
            // Each entity is reduced to one word; line ends are rounded because rotation leaves
            // float error, e.g. the end (1,0) turned by M_PI/2 and scaled by 2 about (10,0) gives
            // x close to but not exactly 10.
            if (const auto reference = object.cast<OdDbBlockReference>())
                seen << QStringLiteral("INSERT@") + reference->layer();
            else if (const auto text = object.cast<OdDbText>())
                seen << QStringLiteral("TEXT ") + text->textString() + QLatin1Char('@') + text->layer();
            else if (const auto line = object.cast<OdDbLine>())
                seen << QStringLiteral("LINE (%1,%2)-(%3,%4)@%5")
                            .arg(std::round(line->startPoint().x))
                            .arg(std::round(line->startPoint().y))
                            .arg(std::round(line->endPoint().x))
                            .arg(std::round(line->endPoint().y))
                            .arg(line->layer());
            else
                seen << object->dxfName();
        }
        return seen;
    }

    CFxDocument* m_document = nullptr;
    long m_liveNodes = 0;
};

TEST_F(ExplodeBlockLayerTest, ExplodesOnlyTheLayersReferencesInModelSpace)
{
    const OdDbObjectId relay = relayBlock();
    // Rotated a quarter turn and scaled by 2, the block's line from (0,0) to (1,0) must land from
    // (10,0) to (10,2).
    place(db().getModelSpaceId(), relay, QStringLiteral("FL1$ESQ"), {10, 0, 0}, M_PI / 2, 2);
    place(db().getModelSpaceId(), relay, QStringLiteral("FL2$ESQ"), {0, 0, 0});
    // A reference on the layer inside another block is not in model space.
    auto blocks = db().getBlockTableId().openObjectAs<OdDbBlockTable>(OdDb::kForWrite);
    auto holder = OdDbBlockTableRecord::createObject();
    holder->setName(QStringLiteral("HOLDER"));
    const OdDbObjectId holderId = blocks->add(holder);
    // Both open objects are let go, so HOLDER is not still held open when place opens it for
    // write.
    blocks.release();
    holder.release();
    place(holderId, relay, QStringLiteral("FL1$ESQ"), {0, 0, 0});

    // Layer names compare without regard to case.
    const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxExplodeBlockLayer \"fl1$esq\")"));
    EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
    EXPECT_EQ(evaluation.value, QStringLiteral("T"));
    // The new entities come after the untouched FL2$ESQ reference, and the invisible CODIGO
    // produces no text.
    EXPECT_EQ(modelSpace(), QStringList({"INSERT@FL2$ESQ",
                                         // the line on layer 0 takes the reference's layer, rotated and scaled
                                         "LINE (10,0)-(10,2)@FL1$ESQ",
                                         // the constant attribute shows its value; the visible attribute its text
                                         "TEXT ACME@FL1$ESQ", "TEXT K1@FL1$ESQ"}));
    // The FL1$ESQ reference inside HOLDER stays as its only entity, since only model space is
    // searched.
    EXPECT_EQ(holderId.openObjectAs<OdDbBlockTableRecord>()->entityIds().size(), 1u);

    // Nothing left on the layer: nil, and nothing changes.
    EXPECT_EQ(host::Evaluate(QStringLiteral("(vxExplodeBlockLayer \"FL1$ESQ\")")).value, QStringLiteral("nil"));
    EXPECT_EQ(modelSpace().size(), 4);
    // The drawing still writes and reads back.
    const std::unique_ptr<OdDbDatabase> again = odReadDxfData(odWriteDxfData(db(), QStringLiteral("AC1032")), QStringLiteral("x"));
    EXPECT_TRUE(again);
}

// The SPLINED block holds a raw SPLINE entity that cannot be placed; the reference must stay
// whole, the call returns nil, and message 287 names the reference by handle.
TEST_F(ExplodeBlockLayerTest, KeepsAReferenceWhoseBlockCannotBePlaced)
{
    auto blocks = db().getBlockTableId().openObjectAs<OdDbBlockTable>(OdDb::kForWrite);
    auto record = OdDbBlockTableRecord::createObject();
    record->setName(QStringLiteral("SPLINED"));
    const OdDbObjectId block = blocks->add(record);
    record->appendOdDbEntity(OdDbRawEntity::createObject(QStringLiteral("SPLINE")));
    record.release();
    blocks.release();
    const OdDbObjectId reference = place(db().getModelSpaceId(), block, QStringLiteral("FL1"), {0, 0, 0});

    const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxExplodeBlockLayer \"FL1\")"));
    EXPECT_EQ(evaluation.value, QStringLiteral("nil"));
    EXPECT_EQ(modelSpace(), QStringList({"INSERT@FL1"}));
    EXPECT_TRUE(evaluation.output.contains(UtilMessage(287).replace(QStringLiteral("%s"), reference.handle().ascii())))
        << evaluation.output.toStdString();
}

// A reference on a locked layer, and one scaled differently in x and y, stay
// whole and are named.
TEST_F(ExplodeBlockLayerTest, LeavesWholeAndNamesWhatItMustNotExplode)
{
    // A locked layer is reported with message 285, and a non-uniform or mirrored scale with 286;
    // in each case the reference on FL2 must stay as well, because only FL1 is named.
    const struct {
        const char* name;
        bool locked;
        OdGeScale3d scale;
        int message;
    } cases[] = {
        {"locked layer", true, {1, 1, 1}, 285},
        {"scaled 2 by 1", false, {2, 1, 1}, 286},
        {"mirrored 1 by -3", false, {1, -3, 1}, 286},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh drawing, so the document is reopened and the function defined
        // again, as SetUp does, before the block is rebuilt.
        host::CloseAllDocuments();
        m_document = host::OpenDocument();
        host::DefineFunction(u"vxExplodeBlockLayer", vxfn::vxExplodeBlockLayer);
        const OdDbObjectId block = relayBlock();
        auto layer = OdDbLayerTableRecord::createObject();
        layer->setName(QStringLiteral("FL1"));
        // The layer record is created for the unlocked cases too, so the only thing that differs
        // between cases is the lock flag or the scale.
        layer->setIsLocked(c.locked);
        db().getLayerTableId().openObjectAs<OdDbSymbolTable>(OdDb::kForWrite)->add(layer);
        layer.release();
        const OdDbObjectId kept = place(db().getModelSpaceId(), block, QStringLiteral("FL1"), {0, 0, 0});
        // place always sets a uniform scale of 1, so the case's scale is set afterwards.
        kept.openObjectAs<OdDbBlockReference>(OdDb::kForWrite)->setScaleFactors(c.scale);
        place(db().getModelSpaceId(), block, QStringLiteral("FL2"), {0, 0, 0});

        const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxExplodeBlockLayer \"FL1\")"));
        EXPECT_EQ(evaluation.value, QStringLiteral("nil"));
        EXPECT_EQ(modelSpace(), QStringList({"INSERT@FL1", "INSERT@FL2"}));
        EXPECT_TRUE(evaluation.output.contains(UtilMessage(c.message).replace(QStringLiteral("%s"), kept.handle().ascii())))
            << evaluation.output.toStdString();
    }
}

// Entities drawn in the block's colour show the reference's colour once exploded;
// those with a colour of their own keep it.
TEST_F(ExplodeBlockLayerTest, ByBlockColoursTakeTheReferencesColour)
{
    auto blocks = db().getBlockTableId().openObjectAs<OdDbBlockTable>(OdDb::kForWrite);
    auto record = OdDbBlockTableRecord::createObject();
    record->setName(QStringLiteral("CORES"));
    const OdDbObjectId block = blocks->add(record);
    // One line drawn in the block's colour, one with its own colour 3 and one in the layer's
    // colour; each line ends at x equal to its colour value, so the three lines stay distinct.
    for (const int colour : {int(OdDbEntity::kColorByBlock), 3, int(OdDbEntity::kColorByLayer)}) {
        auto line = OdDbLine::createObject();
        line->setEndPoint({double(colour), 1, 0});
        line->setColorIndex(colour);
        record->appendOdDbEntity(line);
    }
    auto definition = OdDbAttributeDefinition::createObject();
    definition->setTag(QStringLiteral("TAG"));
    record->appendOdDbEntity(definition);
    record.release();
    blocks.release();
    const OdDbObjectId reference = place(db().getModelSpaceId(), block, QStringLiteral("FL1"), {0, 0, 0});
    {
        // Kept in its own scope, so the reference is closed again before vxExplodeBlockLayer runs.
        auto placed = reference.openObjectAs<OdDbBlockReference>(OdDb::kForWrite);
        placed->setColorIndex(1);
        placed->setTrueColor(0xFF0000);
        // TAG is the first attribute place appends; setting it to the block's colour makes its
        // exploded text take colour 1 and true colour 0xFF0000, which is 16711680.
        placed->attributeIds().front().openObjectAs<OdDbAttribute>(OdDb::kForWrite)->setColorIndex(OdDbEntity::kColorByBlock);
    }

    EXPECT_EQ(host::Evaluate(QStringLiteral("(vxExplodeBlockLayer \"FL1\")")).value, QStringLiteral("T"));
    QStringList colours;
    auto space = db().getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    for (const OdDbObjectId& id : space->entityIds()) {
        const auto entity = id.openObjectAs<OdDbEntity>();
        colours << QStringLiteral("%1 %2/%3").arg(entity->dxfName()).arg(entity->colorIndex()).arg(entity->trueColor());
    }
    // Only the entities drawn in the block's colour take the reference's colour; colour 3 and the
    // layer's colour 256 are kept, with true colour -1.
    EXPECT_EQ(colours, QStringList({"LINE 1/16711680", "LINE 3/-1", "LINE 256/-1", "TEXT 1/16711680"}));
}

// No argument, a number, or two texts each print the invalid-arguments error and give nil.
TEST_F(ExplodeBlockLayerTest, InvalidArgumentsAreReported)
{
    for (const char* call : {"(vxExplodeBlockLayer)", "(vxExplodeBlockLayer 12)", "(vxExplodeBlockLayer \"A\" \"B\")"}) {
        SCOPED_TRACE(call);
        const host::Evaluation evaluation = host::Evaluate(QString::fromLatin1(call));
        EXPECT_TRUE(evaluation.output.contains(QStringLiteral("*Error*: Invalid Arguments for vxExplodeBlockLayer")))
            << evaluation.output.toStdString();
        EXPECT_EQ(evaluation.value, QStringLiteral("nil"));
    }
}

}  // namespace
