#pragma once
// One line of the material and budget lists: a component or an accessory with
// its quantity. Accessory items are shared between the map that totals them and
// the accessory maps of every item that links them, so one count serves all.
#include <QHash>
#include <QString>
#include <memory>

namespace vx {

struct BudgetItem;
using BudgetItemPtr = std::shared_ptr<BudgetItem>;
// Key (compared exactly) -> item; the iteration order carries no meaning.
using BudgetItemMap = QHash<QString, BudgetItemPtr>;

enum class BudgetKind { Component = 1, Accessory = 2 };

struct BudgetItem {
    int index = 0;
    int count = 0;
    QString handle;   // first object that produced the item; empty for a linked accessory
    BudgetKind kind = BudgetKind::Component;
    BudgetItemMap accessories;
};

// Adds one to the key's count, or enters a new item made by makeItem.
template <typename MakeItem>
void CountInto(BudgetItemMap& items, const QString& key, MakeItem makeItem)
{
    if (const auto found = items.find(key); found != items.end())
        ++found.value()->count;
    else
        items.insert(key, std::make_shared<BudgetItem>(makeItem()));
}

// Lowers the count of every item of `from` whose key `subtracted` also has by that
// item's count, dropping items that reach 0 or less; returns the items of
// `subtracted` whose keys `from` lacks. The two may share item objects: an item
// subtracted from itself reaches 0.
BudgetItemMap SubtractItems(BudgetItemMap& from, const BudgetItemMap& subtracted);

}  // namespace vx
