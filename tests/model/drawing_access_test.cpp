// Attribute lookup, registered applications, XData items, extents, the model
// space test and the attribute list.
#include <gtest/gtest.h>

#include "platform/oda/OdDbCircle.h"
#include "platform/oda/OdDbRegAppTableRecord.h"
#include "src/model/CEAtributo.h"
#include "src/model/DrawingAccess.h"
#include "tests/model/DrawingBuilder.h"

namespace {

// Each test gets a fresh empty database and a builder writing into it; declaring database before
// build makes it constructed first and destroyed last.
class DrawingAccess : public ::testing::Test {
protected:
    std::unique_ptr<OdDbDatabase> database = OdDbDatabase::createEmpty();
    DrawingBuilder build{*database};

    // Uses the default open mode; tests that change a reference open it with OdDb::kForWrite
    // themselves.
    OdDbBlockReferencePtr open(OdDbObjectId id) { return id.openObjectAs<OdDbBlockReference>(); }
};

TEST_F(DrawingAccess, FindAttributeAnswersWithTheRequestedTagAndTrimmedText)
{
    const OdDbObjectId block = build.defineBlock(QStringLiteral("BORNE1"), {QStringLiteral("NUMERO")});
    const OdDbObjectId reference =
        build.insert(block, 0, 0, {{QStringLiteral("NUMERO"), QStringLiteral("  12 ")}, {QStringLiteral("REGUA"), QStringLiteral("   ")}});

    // The lookup ignores case: asking for numero finds NUMERO. The result carries the requested
    // tag, and the text trimmed from "  12 " to "12". With the last argument true, it also carries
    // the definition's prompt NUMERO?.
    const auto number = vx::FindAttribute(QStringLiteral("numero"), *open(reference), true);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->tag, QStringLiteral("numero"));
    EXPECT_EQ(number->text, QStringLiteral("12"));
    EXPECT_EQ(number->prompt, QStringLiteral("NUMERO?"));
    EXPECT_TRUE(number->spareText.isEmpty());
    EXPECT_FALSE(number->id.isNull());

    // Text made only of spaces trims to empty; REGUA has no definition in the block and was asked
    // for without prompts, so the prompt is empty too.
    const auto strip = vx::FindAttribute(QStringLiteral("REGUA"), *open(reference), false);
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->text.isEmpty());
    EXPECT_TRUE(strip->prompt.isEmpty());

    // An absent tag, and a reference with no attributes at all, both give no result.
    EXPECT_FALSE(vx::FindAttribute(QStringLiteral("RELACAO"), *open(reference), false));
    const OdDbObjectId bare = build.insert(block, 5, 5);
    EXPECT_FALSE(vx::FindAttribute(QStringLiteral("NUMERO"), *open(bare), false));
}

TEST_F(DrawingAccess, RoleAttributePrefersPortugueseThenEnglishThenSpanishWhateverTheOrder)
{
    const OdDbObjectId block = build.defineBlock(QStringLiteral("COMP"), {});
    struct Case {
        AttributeValues attributes;
        const char* tag;   // null: none found
        const char* text;
    };
    // The first case lists Spanish, English and Portuguese tags in that order and still gets the
    // Portuguese one. In the second, the first of two equal tags wins. The third shows the result
    // carries the upper-case role name although the stored tag is lower case.
    const Case cases[] = {
        {{{"ETIQUETA", "es"}, {"TAG", "en"}, {"relacao", "pt"}}, "RELACAO", "pt"},
        {{{"ETIQUETA", "es"}, {"TAG", "en"}, {"TAG", "en2"}}, "TAG", "en"},
        {{{"OTHER", "x"}, {"etiqueta", "es"}}, "ETIQUETA", "es"},
        {{{"OTHER", "x"}}, nullptr, nullptr},
    };
    // Each case inserts a new reference into the same block, so one case's attributes never mix
    // with another's.
    for (const Case& c : cases) {
        const OdDbObjectId reference = build.insert(block, 0, 0, c.attributes);
        const auto found = vx::FindRoleAttribute(*open(reference), vx::TagRole::Relation);
        if (!c.tag) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found) << c.tag;
        EXPECT_EQ(found->tag, QString::fromLatin1(c.tag));
        EXPECT_EQ(found->text, QString::fromLatin1(c.text));
    }
}

TEST_F(DrawingAccess, EnsureRegAppAddsOneRecord)
{
    // Counts records with the test name, adding each comparison as 0 or 1.
    auto count = [&] {
        int records = 0;
        OdDbRegAppTablePtr table = database->getRegAppTableId().openObjectAs<OdDbRegAppTable>();
        for (const OdDbObjectId& id : table->recordIds())
            records += id.openObjectAs<OdDbRegAppTableRecord>()->getName() == QStringLiteral("RUR_VX_TEST");
        return records;
    };
    EXPECT_EQ(count(), 0);
    // The second call must find the record the first one added and add nothing.
    vx::EnsureRegApp(QStringLiteral("RUR_VX_TEST"), *database);
    vx::EnsureRegApp(QStringLiteral("RUR_VX_TEST"), *database);
    EXPECT_EQ(count(), 1);
}

TEST_F(DrawingAccess, XDataItemsAreCountedFromTheApplicationAndTestedForStrings)
{
    // Indexes count from the application-name item at 0: index 1 is the string K\fN, index 2 the
    // number, and index 3 lies past the end.
    const OdDbTypedValues items{{1001, u"RUR_VX"}, {1000, u"K\fN"}, {1070, 3}};
    EXPECT_EQ(vx::XDataString(items, 1), std::optional<QString>(QStringLiteral("K\fN")));
    EXPECT_FALSE(vx::XDataString(items, 2));   // a number, not a string
    EXPECT_FALSE(vx::XDataString(items, 3));   // missing
    // XDataItem returns whatever item sits at the index, string or not, while XDataString answers
    // only for strings.
    ASSERT_TRUE(vx::XDataItem(items, 2));
    EXPECT_EQ(vx::XDataItem(items, 2)->code(), 1070);
    EXPECT_FALSE(vx::XDataItem(items, -1));
}

TEST_F(DrawingAccess, ExtentsOfCirclesAndScaledBlockReferences)
{
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter({10, 5, 0});
    circle->setRadius(2);
    // A circle centred at (10,5) with radius 2 spans 8..12 in x and 3..7 in y.
    const auto circleBox = vx::EntityExtents(*circle, false);
    ASSERT_TRUE(circleBox);
    EXPECT_DOUBLE_EQ(circleBox->maxX, 12);
    EXPECT_DOUBLE_EQ(circleBox->minX, 8);
    EXPECT_DOUBLE_EQ(circleBox->maxY, 7);
    EXPECT_DOUBLE_EQ(circleBox->minY, 3);

    const OdDbObjectId block = build.defineBlock(QStringLiteral("K"), {QStringLiteral("TAG")}, 4, 2);
    // A 4 by 2 block at scale 2, placed at (100,50), becomes 8 by 4, giving x 100..108 and y
    // 50..54; the attribute definition does not widen the expected box.
    const OdDbObjectId reference = build.insert(block, 100, 50, {}, {}, QStringLiteral("0"), {}, 2);
    const auto box = vx::EntityExtents(*open(reference), false);
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->maxX, 108);
    EXPECT_DOUBLE_EQ(box->minX, 100);
    EXPECT_DOUBLE_EQ(box->maxY, 54);
    EXPECT_DOUBLE_EQ(box->minY, 50);
}

TEST_F(DrawingAccess, DefinitionsMeasuredOnceGiveTheSameExtents)
{
    // a block holding a circle and a turned reference to another block
    const OdDbObjectId inner = build.defineBlock(QStringLiteral("K"), {QStringLiteral("TAG")}, 4, 2);
    const OdDbObjectId outer = build.defineBlock(QStringLiteral("PANEL"), {}, 1, 1);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter({-3, 2, 0});
    circle->setRadius(1.5);
    outer.openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(circle);
    const OdDbObjectId nested = build.insert(inner, 2, 1, {}, {}, QStringLiteral("0"), outer, 1.5);
    nested.openObjectAs<OdDbBlockReference>(OdDb::kForWrite)->setRotation(0.7);

    // One cache serves all five placements. Later placements therefore reuse the boxes of PANEL
    // and K, including K reached through PANEL's nested reference, which is scaled and turned.
    vx::DefinitionBoxes definitionBoxes;
    const struct {
        OdDbObjectId block;
        double scale, rotation;
    } placements[] = {{outer, 1, 0}, {outer, 2.5, 1.1}, {inner, 3, -0.4}, {outer, 0.5, 3.0}, {inner, 1, 0}};
    for (const auto& placement : placements) {
        const OdDbObjectId id = build.insert(placement.block, 40, -7, {}, {}, QStringLiteral("0"), {}, placement.scale);
        id.openObjectAs<OdDbBlockReference>(OdDb::kForWrite)->setRotation(placement.rotation);
        const auto measured = vx::EntityExtents(*open(id), false);
        const auto kept = vx::EntityExtents(*open(id), false, &definitionBoxes);
        ASSERT_TRUE(measured && kept);
        // Exact equality, not EXPECT_DOUBLE_EQ: the cached path must reproduce the uncached result
        // bit for bit, for every scale and rotation.
        EXPECT_EQ(kept->minX, measured->minX);
        EXPECT_EQ(kept->maxX, measured->maxX);
        EXPECT_EQ(kept->minY, measured->minY);
        EXPECT_EQ(kept->maxY, measured->maxY);
    }
}

TEST_F(DrawingAccess, ModelSpaceTestAndBlockReferenceWalk)
{
    const OdDbObjectId terminal = build.defineBlock(QStringLiteral("BORNE1"));
    const OdDbObjectId holder = build.defineBlock(QStringLiteral("HOLDER"));
    // BORNE1 is referenced three times: here in model space, then inside HOLDER, then in paper
    // space.
    const OdDbObjectId inModel = build.insert(terminal, 0, 0);
    build.insert(terminal, 0, 0, {}, {}, QStringLiteral("0"), holder);
    build.insert(terminal, 0, 0, {}, {}, QStringLiteral("0"), database->getPaperSpaceId());

    std::vector<bool> inModelSpace;
    // The walk reaches every reference of the definition, whoever owns it, so it makes three calls
    // and exactly one of them is in model space.
    vx::ForEachBlockReference(*terminal.openObjectAs<OdDbBlockTableRecord>(),
                              [&](const OdDbBlockReferencePtr& reference) {
                                  inModelSpace.push_back(vx::IsInModelSpace(*reference));
                                  EXPECT_EQ(vx::BlockDefinitionName(*reference), QStringLiteral("BORNE1"));
                              });
    EXPECT_EQ(std::count(inModelSpace.begin(), inModelSpace.end(), true), 1);
    EXPECT_EQ(inModelSpace.size(), 3u);

    std::vector<OdDbObjectId> visited;
    // HOLDER itself is never inserted, so model space holds only the first reference.
    vx::ForEachModelSpaceEntity(*database, [&](const OdDbEntityPtr& entity) { visited.push_back(entity->objectId()); });
    EXPECT_EQ(visited, std::vector<OdDbObjectId>{inModel});
}

// A record with only its tag set; the list takes ownership through Add.
std::unique_ptr<vx::CEAtributo> record(const char* tag)
{
    auto attribute = std::make_unique<vx::CEAtributo>();
    attribute->tag = QString::fromLatin1(tag);
    return attribute;
}

// Gives the tags in list order, so the checks below can see that removals keep the others' order.
QStringList tagsOf(const vx::CEListaAtributos& list)
{
    QStringList tags;
    for (int i = 0; i < list.Count(); ++i)
        tags << list.At(i)->tag;
    return tags;
}

TEST(AttributeList, LookupsByTagAndByRole)
{
    vx::CEListaAtributos list;
    // An empty list answers with null rather than failing.
    EXPECT_EQ(list.FindByTag(QStringLiteral("TAG")), nullptr);
    for (const char* tag : {"numero", "TAG", "Number", "REGUA", "ETIQUETA"})
        list.Add(record(tag));

    ASSERT_TRUE(list.FindByTag(QStringLiteral("NUMERO")));
    EXPECT_EQ(list.FindByTag(QStringLiteral("NUMERO"))->tag, QStringLiteral("numero"));
    // Tag lookup ignores case, and role lookup returns the first match in list order, so TAG wins
    // over the later ETIQUETA.
    EXPECT_EQ(list.FirstOfRole(vx::TagRole::Relation)->tag, QStringLiteral("TAG"));
    EXPECT_EQ(list.FirstOfRole(vx::TagRole::Cable), nullptr);

    // The removed record is handed back, and the rest keep their order.
    const auto removed = list.RemoveByTag(QStringLiteral("regua"));
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->tag, QStringLiteral("REGUA"));
    EXPECT_EQ(tagsOf(list), (QStringList{"numero", "TAG", "Number", "ETIQUETA"}));

    // Both numero and Number fall under the Number role, so one call removes two records.
    const auto numbers = list.RemoveAllOfRole(vx::TagRole::Number);
    EXPECT_EQ(numbers.size(), 2u);
    EXPECT_EQ(tagsOf(list), (QStringList{"TAG", "ETIQUETA"}));

    list.DestroyAll();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(DrawingAccess, PositionOfARecordIsTheOriginWhenItsIdCannotBeOpened)
{
    const OdDbObjectId block = build.defineBlock(QStringLiteral("B"), {QStringLiteral("TAG")});
    const OdDbObjectId reference = build.insert(block, 7, 9, {{QStringLiteral("TAG"), QStringLiteral("K1")}});
    const auto relation = vx::FindAttribute(QStringLiteral("TAG"), *open(reference), false);
    ASSERT_TRUE(relation);
    // A record found in the drawing gives its attribute's position, here the insertion point (7,9)
    // where the builder placed it. A default record, whose id is null, gives the origin.
    const OdGePoint3d position = vx::AttributePosition(*relation);
    EXPECT_DOUBLE_EQ(position.x, 7);
    EXPECT_DOUBLE_EQ(position.y, 9);
    const OdGePoint3d origin = vx::AttributePosition(vx::CEAtributo{});
    EXPECT_EQ(origin, OdGePoint3d{});
}

}  // namespace
