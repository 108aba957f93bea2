// The budget items gathered from a drawing: counting, the virtual schematic,
// linked accessories and the subtractions between the two lists.
#include "src/lists/BudgetCollector.h"
#include "tests/lists/BudgetDrawing.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using namespace lists_test;
using vx::BudgetKind;

// collect runs CollectBudgetLists on the fixture's database. Its link callback records every key
// it is asked for and answers from links.
class BudgetCollectorTest : public ::testing::Test {
protected:
    vx::BudgetLists collect()
    {
        // QHash::value gives an empty link list for a key missing from links, so unknown items
        // have no accessories.
        return vx::CollectBudgetLists(*database, [this](const QString& key) {
            queried << key;
            return links.value(key);
        });
    }

    // Tests that replace this database build a fresh BudgetDrawing on the new one and use that
    // drawing instead of the member.
    std::unique_ptr<OdDbDatabase> database = OdDbDatabase::createEmpty();
    BudgetDrawing drawing{*database};
    QHash<QString, QList<vx::BudgetLink>> links;   // item key -> its catalogue links
    // Keys in the order the collector asked for them, with repeats kept.
    QStringList queried;
};

// The second reference with the same key adds to the count but not to the number of distinct
// items, so lastIndex stays 1.
TEST_F(BudgetCollectorTest, TwoReferencesOfOneKeyCountTwiceWithTheFirstHandle)
{
    const QString first = drawing.place(QStringLiteral("K-REL"), {identity("101"), budget("101", 7)});
    drawing.place(QStringLiteral("K-REL"), {identity("101"), budget("101", 9)});

    const vx::BudgetLists lists = collect();
    ASSERT_EQ(lists.inserted.size(), 1);
    // value gives a pointer to the shared item, dereferenced here.
    const vx::BudgetItem& item = *lists.inserted.value("101");
    EXPECT_EQ(item.count, 2);
    EXPECT_EQ(item.handle, first);
    // The index of the first reference (7) is kept, and the second reference's 9 is ignored.
    EXPECT_EQ(item.index, 7);
    EXPECT_EQ(item.kind, BudgetKind::Component);
    EXPECT_TRUE(lists.notInserted.isEmpty());
    EXPECT_EQ(lists.lastIndex, 1);
}

// The first placement brings its quantity, 5, and the second adds one, giving 6. The index 4 also
// comes from the first placement.
TEST_F(BudgetCollectorTest, AccessoryPlacedTwiceCountsItsQuantityPlusOne)
{
    const QString first = drawing.place(QStringLiteral("ACESS"), {placedAccessory("201", "4", "5")});
    drawing.place(QStringLiteral("ACESS"), {placedAccessory("201", "8", "5")});

    const vx::BudgetLists lists = collect();
    const vx::BudgetItem& item = *lists.inserted.value("201");
    EXPECT_EQ(item.count, 6);
    EXPECT_EQ(item.index, 4);
    EXPECT_EQ(item.handle, first);
    EXPECT_EQ(item.kind, BudgetKind::Accessory);
}

// The key is read from the RUR_VX text split at form feeds, with empty pieces dropped. One or two
// pieces yield a key; three pieces or an empty text yield none. An item also needs budget data. An
// index that is not an integer, or is missing, reads 0. Accessory texts read their leading digits:
// "12ab" gives 12 and "3x" gives 3.
TEST_F(BudgetCollectorTest, WhatCountsAsAnItem)
{
    struct Case {
        const char* name;
        XData data;
        QString expectedKey;   // empty: no item
        int expectedIndex;
        int expectedCount;
    };
    const Case cases[] = {
        {"identity and budget", {identity("101"), budget("101", 3)}, "101", 3, 1},
        {"key without standard", {{"RUR_VX", text("102")}, budget("102", 1)}, "102", 1, 1},
        {"empty pieces dropped", {{"RUR_VX", text("\f103\f")}, budget("103", 1)}, "103", 1, 1},
        {"three pieces: no key", {{"RUR_VX", text("a\fb\fc")}, budget("x", 1)}, "", 0, 0},
        {"empty identity: no key", {{"RUR_VX", text("")}, budget("x", 1)}, "", 0, 0},
        {"identity without budget data", {identity("104")}, "", 0, 0},
        {"index of another type reads 0", {identity("105"), {"VX_LEMAG_ORC", {{1000, "ORC"}, {1000, "105"}, {1000, "9"}}}}, "105", 0, 1},
        {"index missing reads 0", {identity("106"), {"VX_LEMAG_ORC", {{1000, "ORC"}}}}, "106", 0, 1},
        {"accessory with leading digits", {placedAccessory("201", "12ab", "3x")}, "201", 12, 3},
        {"accessory without digits", {placedAccessory("202", "ab", "")}, "202", 0, 0},
        {"accessory with empty key", {placedAccessory("", "1", "1")}, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case, so objects placed by earlier cases are not collected
        // again.
        database = OdDbDatabase::createEmpty();
        BudgetDrawing fresh(*database);
        fresh.place(QStringLiteral("B"), c.data);
        const vx::BudgetLists lists = collect();
        // An empty expected key means the case must yield no inserted item at all.
        if (c.expectedKey.isEmpty()) {
            EXPECT_TRUE(lists.inserted.isEmpty());
            continue;
        }
        ASSERT_EQ(lists.inserted.keys(), QStringList{c.expectedKey});
        EXPECT_EQ(lists.inserted.value(c.expectedKey)->index, c.expectedIndex);
        EXPECT_EQ(lists.inserted.value(c.expectedKey)->count, c.expectedCount);
    }
}

// The count is 2, not 1 + 5: the accessory quantity is not added to an item the component has
// already made, and the kind stays Component.
TEST_F(BudgetCollectorTest, ComponentAndPlacedAccessoryOfOneKeyShareAnItem)
{
    drawing.place(QStringLiteral("B"), {identity("101"), budget("101", 2), placedAccessory("101", "5", "5")});
    const vx::BudgetLists lists = collect();
    const vx::BudgetItem& item = *lists.inserted.value("101");
    EXPECT_EQ(item.count, 2);
    EXPECT_EQ(item.kind, BudgetKind::Component);
}

// Each case places a K-REL reference whose data may name virtual entry V1. That reference has no
// identity, so it is never an item itself; it only decides whether 301 counts as represented. V2
// (302) is never named.
TEST_F(BudgetCollectorTest, VirtualEntryRepresentedInTheDrawingIsNotListedAsNotInserted)
{
    struct Case {
        const char* name;
        XData representation;   // data of the drawn reference; "%1" stands for the entry's handle
        bool represented;
    };
    const Case cases[] = {
        {"panel layout element 1", {{"RUR_LAYOUT_PAINEL", text("%1")}}, true},
        {"single-line element 1", {{"RUR_VX_UNIFILAR", text("%1")}}, true},
        {"representation element 2", {{"RUR_VX_REPRESENTACAO", {{1000, "x"}, {1000, "%1"}}}}, true},
        {"representation element 1 only", {{"RUR_VX_REPRESENTACAO", text("%1")}}, false},
        // The first application present decides, even when a later one names the entry.
        {"panel layout names another", {{"RUR_LAYOUT_PAINEL", text("FFFF")}, {"RUR_VX_UNIFILAR", text("%1")}}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database = OdDbDatabase::createEmpty();
        BudgetDrawing fresh(*database);
        const QString entry = fresh.virtualEntry(QStringLiteral("V1"), {identity("301"), budget("301", 5)});
        fresh.virtualEntry(QStringLiteral("V2"), {identity("302"), budget("302", 6)});
        XData data;
        // The structured binding copies each pair, so replacing "%1" changes only this case's
        // local data and not the case table.
        for (auto [application, items] : c.representation) {
            for (OdDbTypedValue& item : items)
                if (item.string() == QLatin1String("%1"))
                    item = OdDbTypedValue(1000, entry);
            data.emplace_back(application, items);
        }
        fresh.place(QStringLiteral("K-REL"), data);

        const vx::BudgetLists lists = collect();
        // 301 is listed as not inserted exactly when the drawn reference does not represent it.
        EXPECT_EQ(lists.notInserted.contains("301"), !c.represented);
        EXPECT_TRUE(lists.notInserted.contains("302"));
        // Without schematic-layout data the entries are not inserted items.
        EXPECT_TRUE(lists.inserted.isEmpty());
    }
}

// V1 and V2 both carry 301 with schematic-layout data, so 301 appears in both lists with count 2,
// and the inserted item keeps V1's handle. V3 has no budget data and yields no item.
TEST_F(BudgetCollectorTest, VirtualEntriesWithSchematicLayoutDataAreInsertedToo)
{
    const QString handle = drawing.virtualEntry(
        QStringLiteral("V1"), {identity("301"), budget("301", 5), {"RUR_LAYOUT_ESQUEMA", text("ESQ")}});
    drawing.virtualEntry(QStringLiteral("V2"), {identity("301"), budget("301", 5), {"RUR_VX_ESQUEMATICO_UNIFILAR", text("U")}});
    drawing.virtualEntry(QStringLiteral("V3"), {identity("302"), {"RUR_LAYOUT_ESQUEMA", text("ESQ")}});

    const vx::BudgetLists lists = collect();
    ASSERT_EQ(lists.inserted.keys(), QStringList{"301"});
    EXPECT_EQ(lists.inserted.value("301")->count, 2);
    EXPECT_EQ(lists.inserted.value("301")->handle, handle);
    ASSERT_EQ(lists.notInserted.keys(), QStringList{"301"});
    EXPECT_EQ(lists.notInserted.value("301")->count, 2);
}

// 101 links two 201 and one 202, and 102 links three 201. The virtual 201 is a not-inserted item
// with count 1.
TEST_F(BudgetCollectorTest, LinkedAccessoriesAreSharedAndTotalled)
{
    drawing.place(QStringLiteral("K-REL"), {identity("101"), budget("101", 2)});
    drawing.place(QStringLiteral("Q-DISJ"), {identity("102"), budget("102", 3)});
    drawing.virtualEntry(QStringLiteral("V1"), {identity("201"), budget("201", 9)});
    links.insert("101", {{"201", 2}, {"202", 1}});
    links.insert("102", {{"201", 3}});

    const vx::BudgetLists lists = collect();
    // Compared as a set because the order and number of queries are not fixed. The lookup is asked
    // about 101, 102 and 201, but never about 202.
    EXPECT_EQ(QSet<QString>(queried.begin(), queried.end()), (QSet<QString>{"101", "102", "201"}));

    // 202 is not among the not-inserted items, so it leaves the accessory maps;
    // 201 is, and stays with the total of both links.
    const vx::BudgetItem& relay = *lists.inserted.value("101");
    const vx::BudgetItem& breaker = *lists.inserted.value("102");
    ASSERT_EQ(relay.accessories.keys(), QStringList{"201"});
    ASSERT_EQ(breaker.accessories.keys(), QStringList{"201"});
    // Both items point to one shared accessory object, which holds the total 2 + 3.
    EXPECT_EQ(relay.accessories.value("201"), breaker.accessories.value("201"));
    EXPECT_EQ(relay.accessories.value("201")->count, 5);
    EXPECT_EQ(relay.accessories.value("201")->kind, BudgetKind::Accessory);
    EXPECT_TRUE(relay.accessories.value("201")->handle.isEmpty());
    const int index = relay.accessories.value("201")->index;   // the index of the item that linked it first
    EXPECT_TRUE(index == 2 || index == 3) << index;

    // The five linked units cover the one virtual 201, which leaves the list.
    EXPECT_TRUE(lists.notInserted.isEmpty());
    // Only 101 and 102 remain, since 201 has left the not-inserted list.
    EXPECT_EQ(lists.lastIndex, 2);
}

// 201 has four virtual entries, while 203 and 204 have one each. Links subtract from these counts:
// 101's link gives 201 4 - 1 = 3. 203's links then give 201 3 - 2 = 1 and 204 1 - 1 = 0, so 204
// leaves the list. What is left is 101, 201 and 203, which makes lastIndex 3.
TEST_F(BudgetCollectorTest, SubtractionsLowerTheNotInsertedCounts)
{
    drawing.place(QStringLiteral("K-REL"), {identity("101"), budget("101", 2)});
    for (const char* name : {"V1", "V2", "V3", "V4"})
        drawing.virtualEntry(QString::fromLatin1(name), {identity("201"), budget("201", 9)});
    drawing.virtualEntry(QStringLiteral("V5"), {identity("203"), budget("203", 4)});
    drawing.virtualEntry(QStringLiteral("V6"), {identity("204"), budget("204", 4)});
    links.insert("101", {{"201", 1}});   // inserted link: 4 - 1
    links.insert("203", {{"201", 2}, {"204", 1}});   // not-inserted links: 3 - 2, and 204 goes

    const vx::BudgetLists lists = collect();
    EXPECT_EQ(lists.lastIndex, 3);
    ASSERT_EQ(QSet<QString>(lists.notInserted.keyBegin(), lists.notInserted.keyEnd()), (QSet<QString>{"201", "203"}));
    EXPECT_EQ(lists.notInserted.value("201")->count, 1);
    EXPECT_EQ(lists.notInserted.value("203")->count, 1);
    EXPECT_EQ(lists.inserted.value("101")->accessories.value("201")->count, 1);
}

// With no items, the link callback is never called.
TEST_F(BudgetCollectorTest, EmptyDrawingGivesNoItemsAndNoQueries)
{
    const vx::BudgetLists lists = collect();
    EXPECT_TRUE(lists.inserted.isEmpty());
    EXPECT_TRUE(lists.notInserted.isEmpty());
    EXPECT_EQ(lists.lastIndex, 0);
    EXPECT_TRUE(queried.isEmpty());
}

}  // namespace
