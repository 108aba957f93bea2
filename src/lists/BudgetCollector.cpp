/*
 * Builds a drawing's inserted and not-inserted budget maps in one walk over every block definition
 * plus the virtual-schematic dictionary. It then totals the catalogue-linked accessories of each
 * map and subtracts them so nothing is counted twice. Components and placed accessories are merged
 * by key through CountInto. Accessory items are shared pointers, so a count changed in a totals
 * map also shows in every item's accessory map that holds it.
 */
#include "src/lists/BudgetCollector.h"

#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "src/lists/BudgetObjectData.h"
#include "src/model/DrawingAccess.h"
#include "src/model/DrawingNames.h"

#include <QSet>
#include <algorithm>

namespace vx {

namespace {

// The item keeps the index and handle of the first object with this key; later objects only raise
// its count.
void countComponent(BudgetItemMap& items, const QString& key, const OdDbObject& object)
{
    CountInto(items, key, [&object] {
        return BudgetItem{ComponentIndex(object), 1, object.handle().ascii(), BudgetKind::Component, {}};
    });
}

// Only a new item takes the accessory's quantity; a second reference with the same key adds one,
// not its quantity.
void countPlacedAccessory(BudgetItemMap& items, const PlacedAccessory& accessory, const OdDbObject& object)
{
    CountInto(items, accessory.key, [&] {
        return BudgetItem{accessory.index, accessory.quantity, object.handle().ascii(), BudgetKind::Accessory, {}};
    });
}

// The entries of the virtual schematic, opened for reading; none without it.
std::vector<OdDbObjectPtr> virtualSchematicEntries(OdDbDatabase& database)
{
    std::vector<OdDbObjectPtr> entries;
    const auto namedObjects = database.getNamedObjectsDictionaryId().openObjectAs<OdDbDictionary>();
    const auto schematic = namedObjects->getAt(dictionary::kVirtualSchematic).tryOpenObjectAs<OdDbDictionary>();
    if (!schematic)
        return entries;
    for (const auto& entry : schematic->entries())
        entries.push_back(entry.id.openObject());
    return entries;
}

bool isSchematicLayoutObject(const OdDbObject& object)
{
    return object.hasXData(app::kLayoutEsquema) || object.hasXData(app::kVxEsquematicoUnifilar);
}

// Every item's links, totalled in one map of accessories that the items share.
BudgetItemMap linkAccessories(const BudgetItemMap& items, const BudgetLinkReader& readLinks)
{
    BudgetItemMap accessories;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        BudgetItem& item = *it.value();
        for (const BudgetLink& link : readLinks(it.key())) {
            // Indexing inserts a null pointer for a new key, so the first link creates the item
            // and later links add to it. Example: two items each linking key A with quantity 3
            // give one shared A with count 6, whatever those items' own counts are.
            BudgetItemPtr& accessory = accessories[link.accessoryKey];
            if (accessory)
                accessory->count += link.quantity;
            else
                accessory = std::make_shared<BudgetItem>(
                    BudgetItem{item.index, link.quantity, QString(), BudgetKind::Accessory, {}});
            item.accessories.insert(link.accessoryKey, accessory);
        }
    }
    return accessories;
}

}  // namespace

BudgetLists CollectBudgetLists(OdDbDatabase& database, const BudgetLinkReader& readLinks)
{
    BudgetLists lists;
    BudgetItemMap& inserted = lists.inserted;
    BudgetItemMap& notInserted = lists.notInserted;

    // Placed objects; on the same walk, the virtual objects that drawn references stand for.
    QSet<QString> representedHandles;
    const auto blocks = database.getBlockTableId().openObjectAs<OdDbBlockTable>();
    for (const OdDbObjectId& blockId : blocks->recordIds()) {
        const auto definition = blockId.openObjectAs<OdDbBlockTableRecord>();
        ForEachBlockReference(*definition, [&](const OdDbBlockReferencePtr& reference) {
            // One reference can count as a component and as a placed accessory, and can also mark
            // a virtual object as represented.
            if (const auto key = ComponentKey(*reference))
                countComponent(inserted, *key, *reference);
            if (const auto accessory = ReadPlacedAccessory(*reference))
                countPlacedAccessory(inserted, *accessory, *reference);
            if (const auto handle = RepresentedHandle(*reference))
                representedHandles.insert(*handle);
        });
    }

    // Read once and walked twice: layout entries join inserted, unrepresented entries join not
    // inserted, so one entry can land in both.
    const std::vector<OdDbObjectPtr> virtualEntries = virtualSchematicEntries(database);
    for (const OdDbObjectPtr& entry : virtualEntries)
        if (isSchematicLayoutObject(*entry))
            if (const auto key = ComponentKey(*entry))
                countComponent(inserted, *key, *entry);
    const BudgetItemMap insertedAccessories = linkAccessories(inserted, readLinks);

    for (const OdDbObjectPtr& entry : virtualEntries)
        if (!representedHandles.contains(entry->handle().ascii()))
            if (const auto key = ComponentKey(*entry))
                countComponent(notInserted, *key, *entry);
    const BudgetItemMap notInsertedAccessories = linkAccessories(notInserted, readLinks);

    lists.lastIndex = std::max(inserted.size(), notInserted.size());

    // Accessories linked from inserted items come off the not-inserted items; an
    // inserted item keeps only the linked accessories whose keys were found there.
    const BudgetItemMap unmatched = SubtractItems(notInserted, insertedAccessories);
    // Each not-inserted item's own linked accessories come off the same map; the remainder this
    // returns is discarded.
    SubtractItems(notInserted, notInsertedAccessories);
    // The unmatched entries are the very objects held in each item's map, so each subtraction
    // brings the count to 0 and drops the entry; accessories whose keys matched keep their full
    // count.
    for (const BudgetItemPtr& item : std::as_const(inserted))
        SubtractItems(item->accessories, unmatched);
    return lists;
}

}  // namespace vx
