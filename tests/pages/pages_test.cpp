// Current page and go-to-object (vxirparahandle) on a drawing with a cover page
// and two pages, driven through the host as the add-in's Lisp code calls them.
#include "platform/host/HostKernel.h"
#include "platform/host/Selection.h"
#include "platform/host/View.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbRawEntity.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "src/module/Handlers.h"
#include "src/maintenance/LayerCommands.h"
#include "src/pages/CurrentPage.h"
#include "src/pages/GoToObject.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

const QString kFixture = QStringLiteral(VX_SOURCE_DIR "/tests/pages/pages.dxf");

// Layer name -> frozen.
using LayerStates = QMap<QString, bool>;

// Each test starts from a fresh host with only the fixture open, its current layer P1, and
// vxirparahandle registered as a Lisp function.
class PagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::CreateHost();
        host::CloseAllDocuments();
        m_document = host::OpenDocument(kFixture);
        // setaPaginaCorrente is defined in Lisp so the tests can see whether vxirparahandle called
        // back into Lisp, and what CLAYER was at that moment.
        host::DefineFunction(u"vxirparahandle", vxfn::vxirparahandle);
        // The add-in's Lisp code learns the new page; here it notes the layer it saw.
        host::Evaluate(QStringLiteral("(defun setaPaginaCorrente () (setq PAGINA_VISTA (getvar \"CLAYER\")))"));
        // The setup's command-line output is taken and discarded, so a later evaluation's output
        // holds only its own text.
        host::TakeCommandLineOutput();
    }
    void TearDown() override { host::CloseAllDocuments(); }

    OdDbDatabase& database() const { return *m_document->database(); }

    // Finds a model-space entity by the second value of its TESTE xdata; the first value is
    // skipped. When nothing matches it records a test failure and returns a default id.
    OdDbObjectId entityNamed(const QString& name) const
    {
        const auto modelSpace = database().getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
        for (const OdDbObjectId& id : modelSpace->entityIds()) {
            const OdDbTypedValues data = id.openObject()->xData(QStringLiteral("TESTE"));
            if (data.size() > 1 && data[1].string() == name)
                return id;
        }
        ADD_FAILURE() << "no entity " << name.toStdString();
        return {};
    }

    // Calls vxirparahandle with the entity's handle as text, as the add-in's Lisp code calls it.
    host::Evaluation goTo(const QString& name)
    {
        return host::Evaluate(QStringLiteral("(vxirparahandle \"%1\")").arg(entityNamed(name).handle().ascii()));
    }

    // Every layer mapped to its frozen flag. QMap keeps the names sorted, so thawedLayers returns
    // them in name order, and the expected lists are written in that order.
    LayerStates layerStates() const
    {
        LayerStates states;
        const auto layers = database().getLayerTableId().openObjectAs<OdDbLayerTable>();
        for (const OdDbObjectId& id : layers->recordIds()) {
            const auto layer = id.openObjectAs<OdDbLayerTableRecord>();
            states.insert(layer->getName(), layer->isFrozen());
        }
        return states;
    }

    QStringList thawedLayers() const
    {
        QStringList thawed;
        const LayerStates states = layerStates();
        for (auto it = states.begin(); it != states.end(); ++it)
            if (!it.value())
                thawed << it.key();
        return thawed;
    }

    QString currentLayer() const { return database().getSysVar(QStringLiteral("CLAYER")).toString(); }

    CFxDocument* m_document = nullptr;
};

TEST_F(PagesTest, GoingToAnObjectOnAnotherPageShowsOnlyThatPage)
{
    ASSERT_EQ(currentLayer(), QStringLiteral("P1"));
    const host::Evaluation evaluation = goTo(QStringLiteral("line on P2"));
    EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
    // vxirparahandle returns no value, so the evaluation's value text is empty.
    EXPECT_EQ(evaluation.value, QString());  // no value
    // Only layer 0, the page layer P2 and its $ companions remain thawed; every P1 layer is
    // frozen.
    EXPECT_EQ(thawedLayers(), QStringList({"0", "P2", "P2$DE", "P2$FORMATO", "P2$SELO"}));
    EXPECT_EQ(currentLayer(), QStringLiteral("P2"));
    // The Lisp code was told after the page had changed.
    EXPECT_EQ(host::VariableText(QStringLiteral("PAGINA_VISTA")), QStringLiteral("\"P2\""));
    // The line is selected alone, and (ssgetfirst) shows it.
    EXPECT_EQ(host::PickFirstSelection(database()), OdDbObjectIdArray{entityNamed(QStringLiteral("line on P2"))});
    EXPECT_EQ(host::Evaluate(QStringLiteral("(length (cadr (ssgetfirst)))")).value, QStringLiteral("1"));
}

TEST_F(PagesTest, ViewIsTheWidenedBoxOfTheObject)
{
    // Line (1000,0)-(1100,50): high sides pushed out by a tenth, low sides by a
    // tenth of the already widened size.
    goTo(QStringLiteral("line on P2"));
    // The line's box is 100 x 50. The high sides grow by a tenth, to x 1110 and y 55, giving 110 x
    // 55. The low sides then grow by a tenth of that, 11 and 5.5, to x 989 and y -5.5. That makes
    // 121 x 60.5, centred at (1049.5, 24.75).
    const host::ViewWindow view = host::ActiveView(database());
    EXPECT_DOUBLE_EQ(view.width, 121.0);
    EXPECT_DOUBLE_EQ(view.height, 60.5);
    EXPECT_DOUBLE_EQ(view.centerX, 1049.5);
    EXPECT_DOUBLE_EQ(view.centerY, 24.75);
    // VIEWSIZE reports the view height.
    EXPECT_EQ(host::Evaluate(QStringLiteral("(getvar \"VIEWSIZE\")")).value, QStringLiteral("60.5"));
}

TEST_F(PagesTest, ViewOfABlockReferenceCoversItWhereItIsPlaced)
{
    // K-REL is 10 x 20 at the origin of its block; the reference sits at
    // (1300,100) scaled 2 x 3, so it covers x 1300..1320 and y 100..160.
    goTo(QStringLiteral("relay on P2"));
    const host::ViewWindow view = host::ActiveView(database());
    // Only containment is checked: the reference's box must lie inside the view, however much it
    // was widened.
    EXPECT_LE(view.centerX - view.width / 2, 1300.0);
    EXPECT_GE(view.centerX + view.width / 2, 1320.0);
    EXPECT_LE(view.centerY - view.height / 2, 100.0);
    EXPECT_GE(view.centerY + view.height / 2, 160.0);
    EXPECT_LT(view.width, 200.0);  // around the reference, not the drawing
}

TEST_F(PagesTest, CoverPageKeepsItsTitleBlockFrozen)
{
    // For the cover page CAPA no $SELO layer is among the thawed ones.
    goTo(QStringLiteral("cover title"));
    EXPECT_EQ(thawedLayers(), QStringList({"0", "CAPA", "CAPA$DE", "CAPA$FORMATO"}));
    EXPECT_EQ(currentLayer(), QStringLiteral("CAPA"));
}

TEST_F(PagesTest, ObjectOnTheCurrentPagesTitleBlockChangesNoLayer)
{
    // Going to an object on the current page's own title block changes no layer and leaves CLAYER
    // alone. The callback still runs and records P1.
    ASSERT_TRUE(vx::SetCurrentPage(database(), QStringLiteral("P1")));
    const LayerStates before = layerStates();
    goTo(QStringLiteral("title on P1$SELO"));
    EXPECT_EQ(layerStates(), before);
    EXPECT_EQ(currentLayer(), QStringLiteral("P1"));
    EXPECT_EQ(host::VariableText(QStringLiteral("PAGINA_VISTA")), QStringLiteral("\"P1\""));
}

TEST_F(PagesTest, TitleBlockOfAnotherPageShowsThatPage)
{
    ASSERT_TRUE(vx::SetCurrentPage(database(), QStringLiteral("P2")));
    goTo(QStringLiteral("title on P1$SELO"));
    // The first layer of the table that begins with P1 is P1 itself.
    EXPECT_EQ(currentLayer(), QStringLiteral("P1"));
    EXPECT_EQ(thawedLayers(), QStringList({"0", "P1", "P1$DE", "P1$FORMATO", "P1$SELO"}));
}

// The page of an object is its layer's name up to the first "$", compared
// whole: with pages "1" and "10", objects of page 1 on its title block and on
// a further layer of its own show page 1 from every page, their layer thawed.
TEST(PageOfAnObject, IsTheLayerNameUpToTheFirstDollarComparedWhole)
{
    // Runs on a new empty document, so the only layers are 0 and those added below.
    host::CreateHost();
    host::CloseAllDocuments();
    OdDbDatabase& database = *host::OpenDocument()->database();
    host::DefineFunction(u"vxirparahandle", vxfn::vxirparahandle);
    // Pages 1 and 10 each get their base layer, three companions and a further $01$MODELO layer:
    // ten layers in all.
    for (const char* page : {"1", "10"}) {
        for (const char* suffix : {"", "$DE", "$FORMATO", "$SELO", "$01$MODELO"}) {
            auto layer = OdDbLayerTableRecord::createObject();
            layer->setName(QString::fromLatin1(page) + QString::fromLatin1(suffix));
            database.getLayerTableId().openObjectAs<OdDbSymbolTable>(OdDb::kForWrite)->add(layer);
        }
    }
    // Appends a line ending at (10,10) on the named layer, so it has extents that a view can
    // frame.
    const auto lineOn = [&](const char* layer) {
        auto line = OdDbLine::createObject();
        line->setLayer(QString::fromLatin1(layer));
        line->setEndPoint({10, 10, 0});
        return database.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(line);
    };
    const auto frozen = [&](const QString& layer) {
        const auto layers = database.getLayerTableId().openObjectAs<OdDbLayerTable>();
        return layers->getAt(layer).openObjectAs<OdDbLayerTableRecord>()->isFrozen();
    };

    // Each case pairs the object's layer with the page current before the jump. Both directions of
    // the "1" and "10" prefix confusion are covered.
    const struct {
        const char* object;
        const char* from;
    } cases[] = {
        {"1$SELO", "10"}, {"1$SELO", "10$SELO"}, {"1$SELO", "1"},
        {"1$01$MODELO", "10"}, {"1$01$MODELO", "1"}, {"1$01$MODELO", "10$01$MODELO"},
        {"10$SELO", "1"}, {"10$01$MODELO", "1$01$MODELO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " from " + c.from);
        const QString object = QString::fromLatin1(c.object);
        // page is the object's layer up to the first $, so 1$01$MODELO gives 1; other is the page
        // whose name could be mistaken for it.
        const QString page = object.section(QLatin1Char('$'), 0, 0);
        const QString other = page == QLatin1String("1") ? QStringLiteral("10") : QStringLiteral("1");
        ASSERT_TRUE(vx::SetCurrentPage(database, QString::fromLatin1(c.from)));
        // A new line is added on each pass; earlier lines stay in model space.
        const OdDbObjectId line = lineOn(c.object);

        const host::Evaluation evaluation =
            host::Evaluate(QStringLiteral("(vxirparahandle \"%1\")").arg(line.handle().ascii()));
        EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
        EXPECT_EQ(vx::CurrentLayerName(database).section(QLatin1Char('$'), 0, 0), page);
        EXPECT_FALSE(frozen(page));
        EXPECT_FALSE(frozen(object));
        // After every jump the other page and its title block must be frozen, even when the jump
        // started from that page.
        EXPECT_TRUE(frozen(other));
        EXPECT_TRUE(frozen(other + QStringLiteral("$SELO")));
    }
    host::CloseAllDocuments();
}

TEST_F(PagesTest, ObjectOnLayerZeroChangesNoPage)
{
    ASSERT_TRUE(vx::SetCurrentPage(database(), QStringLiteral("P1")));
    const LayerStates before = layerStates();
    // An object on layer 0 belongs to no page, so layers and CLAYER stay as set before.
    goTo(QStringLiteral("line on 0"));
    EXPECT_EQ(layerStates(), before);
    EXPECT_EQ(currentLayer(), QStringLiteral("P1"));
}

TEST_F(PagesTest, NarrowTextGetsAViewAtLeastOneUnitWide)
{
    // The text's box is nearly zero in at least one direction; the view still gets a width and
    // height of at least one unit.
    goTo(QStringLiteral("narrow text on P2"));
    const host::ViewWindow view = host::ActiveView(database());
    EXPECT_GE(view.width, 1.0);
    EXPECT_GE(view.height, 1.0);
}

TEST_F(PagesTest, WithoutExtentsTheViewShowsTheWholeDrawing)
{
    OdGeExtents3d drawing;
    // The drawing's extents are taken before any jump, to compare the view against.
    ASSERT_TRUE(database().computeExtents(drawing));
    const auto showsWholeDrawing = [&] {
        const host::ViewWindow view = host::ActiveView(database());
        EXPECT_DOUBLE_EQ(view.width, drawing.maxPoint.x - drawing.minPoint.x);
        EXPECT_DOUBLE_EQ(view.height, drawing.maxPoint.y - drawing.minPoint.y);
        EXPECT_DOUBLE_EQ(view.centerX, (drawing.maxPoint.x + drawing.minPoint.x) / 2);
    };
    // A tiny view is set first, so switching to the whole drawing shows up as a change in width
    // and height.
    host::SetActiveView(database(), {5, 5, 1, 1});
    const LayerStates before = layerStates();
    // An unknown handle: the drawing's extents, no page change, nothing selected.
    host::Evaluate(QStringLiteral("(vxirparahandle \"FFFFFF\")"));
    showsWholeDrawing();
    EXPECT_EQ(layerStates(), before);
    EXPECT_TRUE(host::PickFirstSelection(database()).empty());

    // A point has no extents of its own: its page is shown and it is selected.
    host::SetActiveView(database(), {5, 5, 1, 1});
    goTo(QStringLiteral("point on P2"));
    showsWholeDrawing();
    EXPECT_EQ(currentLayer(), QStringLiteral("P2"));
    EXPECT_EQ(host::PickFirstSelection(database()), OdDbObjectIdArray{entityNamed(QStringLiteral("point on P2"))});
}

TEST_F(PagesTest, MissingOrNonTextHandleDoesNothing)
{
    host::SetActiveView(database(), {5, 5, 1, 1});
    const LayerStates before = layerStates();
    // Both calls are made with no argument or with an integer. Neither raises a Lisp error, and
    // the view keeps the width of 1 set above.
    for (const char* call : {"(vxirparahandle)", "(vxirparahandle 42)"}) {
        const host::Evaluation evaluation = host::Evaluate(QString::fromLatin1(call));
        EXPECT_TRUE(evaluation.ok()) << call;
        EXPECT_EQ(layerStates(), before) << call;
        EXPECT_DOUBLE_EQ(host::ActiveView(database()).width, 1.0) << call;
    }
    // nil shows that setaPaginaCorrente never ran for either call.
    EXPECT_EQ(host::VariableText(QStringLiteral("PAGINA_VISTA")), QStringLiteral("nil"));
}

TEST_F(PagesTest, SetCurrentPageLeavesLayerZeroAndUnknownLayersAlone)
{
    const LayerStates before = layerStates();
    // SetCurrentPage returns false, and changes nothing, both for layer 0 and for a name not in
    // the table.
    EXPECT_FALSE(vx::SetCurrentPage(database(), QStringLiteral("0")));
    EXPECT_FALSE(vx::SetCurrentPage(database(), QStringLiteral("NAO_EXISTE")));
    EXPECT_EQ(layerStates(), before);
    EXPECT_EQ(currentLayer(), QStringLiteral("P1"));
}

TEST_F(PagesTest, SetCurrentPageOnACompanionLayerThawsThePageAroundIt)
{
    // CLAYER becomes the companion itself. Its siblings are thawed, but the base layer P2 is not.
    EXPECT_TRUE(vx::SetCurrentPage(database(), QStringLiteral("P2$FORMATO")));
    EXPECT_EQ(currentLayer(), QStringLiteral("P2$FORMATO"));
    // The base layer stays frozen: only the layer asked for and the companions are thawed.
    EXPECT_EQ(thawedLayers(), QStringList({"0", "P2$DE", "P2$FORMATO", "P2$SELO"}));
}


// The box going to an object frames: every kind of entity counts, also those the
// drawing keeps as they were read (a SOLID here), on its own or inside a block.
class PageObjectExtentsTest : public ::testing::Test {
protected:
    PageObjectExtentsTest() : m_database(OdDbDatabase::createEmpty()) {}

    // A SOLID with the given corners, kept as its tags.
    static OdDbEntityPtr solid(std::initializer_list<std::pair<double, double>> corners)
    {
        // Corner i is stored as DXF group codes 10+i, 20+i and 30+i for x, y and z, with z always
        // 0.0. Four corners therefore use x codes 10 to 13.
        auto entity = OdDbRawEntity::createObject(QStringLiteral("SOLID"));
        int code = 10;
        for (const auto& [x, y] : corners) {
            entity->extraTags().append(code, QByteArray::number(x).toStdString());
            entity->extraTags().append(code + 10, QByteArray::number(y).toStdString());
            entity->extraTags().append(code + 20, "0.0");
            ++code;
        }
        return entity;
    }

    OdDbObjectId append(const OdDbObjectId& blockId, const OdDbEntityPtr& entity)
    {
        return blockId.openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(entity);
    }

    // A reference at position, scaled by scale, of a new block holding entity.
    OdDbObjectId referenceHolding(const OdDbEntityPtr& entity, const OdGePoint3d& position, double scale)
    {
        // Each call adds a block named HOLDER holding the entity at block coordinates. It also
        // adds a reference in model space that places that block at position with the same scale
        // on every axis.
        auto blocks = m_database->getBlockTableId().openObjectAs<OdDbBlockTable>(OdDb::kForWrite);
        auto block = OdDbBlockTableRecord::createObject();
        block->setName(QStringLiteral("HOLDER"));
        const OdDbObjectId blockId = blocks->add(block);
        append(blockId, entity);
        auto reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        reference->setPosition(position);
        reference->setScaleFactors({scale, scale, scale});
        return append(m_database->getModelSpaceId(), reference);
    }

    std::unique_ptr<OdDbDatabase> m_database;
};

TEST_F(PageObjectExtentsTest, EntitiesKeptAsReadCountOnTheirOwnAndInsideBlocks)
{
    struct Case {
        const char* what;
        bool inBlock;
        OdGePoint3d min, max;
    };
    // The SOLID spans 0..4 by 0..3. Placed at (100,100) at scale 2 it spans 100..108 by 100..106.
    const Case cases[] = {
        {"on its own", false, {0, 0, 0}, {4, 3, 0}},
        {"in a block placed at (100,100) twice as large", true, {100, 100, 0}, {108, 106, 0}},
    };
    for (const Case& c : cases) {
        // A new entity is made on each pass, because each one is appended to a block only once.
        const OdDbEntityPtr entity = solid({{0, 0}, {4, 0}, {0, 3}, {4, 3}});
        const OdDbObjectId id = c.inBlock ? referenceHolding(entity, {100, 100, 0}, 2)
                                          : append(m_database->getModelSpaceId(), entity);
        OdGeExtents3d extents;
        ASSERT_TRUE(vx::PageObjectExtents(*id.openObjectAs<OdDbEntity>(), extents)) << c.what;
        EXPECT_DOUBLE_EQ(extents.minPoint.x, c.min.x) << c.what;
        EXPECT_DOUBLE_EQ(extents.minPoint.y, c.min.y) << c.what;
        EXPECT_DOUBLE_EQ(extents.maxPoint.x, c.max.x) << c.what;
        EXPECT_DOUBLE_EQ(extents.maxPoint.y, c.max.y) << c.what;
    }
}

TEST_F(PageObjectExtentsTest, AnEntityOfOnePointFramesNothing)
{
    OdGeExtents3d extents;
    // A single corner gives no box: PageObjectExtents returns false and leaves the extents
    // invalid.
    const OdDbObjectId single = append(m_database->getModelSpaceId(), solid({{7, 8}}));
    EXPECT_FALSE(vx::PageObjectExtents(*single.openObjectAs<OdDbEntity>(), extents));
    EXPECT_FALSE(extents.isValidExtents());
}

}  // namespace
