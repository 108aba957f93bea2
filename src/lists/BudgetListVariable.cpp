#include "src/lists/BudgetListVariable.h"

#include "platform/host/FxFunctionServices.h"
#include "src/module/Convention.h"
#include "src/module/HostText.h"

#include <vector>

namespace vx {

namespace {

struct Record {
    QString key;
    const BudgetItem* item;
};

QString kindText(BudgetKind kind)
{
    return kind == BudgetKind::Component ? QStringLiteral("COMPONENTE") : QStringLiteral("ACESSORIO");
}

}  // namespace

void SetBudgetListVariable(CFxFunctionServices& services, const QString& name, const BudgetItemMap& items,
                           bool withAccessories)
{
    std::vector<Record> produced;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        produced.push_back({it.key(), it.value().get()});
        if (withAccessories)
            for (auto accessory = it.value()->accessories.cbegin(); accessory != it.value()->accessories.cend(); ++accessory)
                produced.push_back({accessory.key(), accessory.value().get()});
    }

    // Integers are written as 16-bit values while they fit; a larger count (tens of
    // thousands of one relay) goes out as a 32-bit value instead of wrapping round.
    ResultListBuilder chain;
    chain.beginList();
    chain.beginList();
    for (auto record = produced.crbegin(); record != produced.crend(); ++record) {
        chain.beginList();
        chain.addInteger(record->item->index);
        chain.addText(record->key);
        chain.addInteger(record->item->count);
        chain.addText(record->item->handle);
        chain.addText(kindText(record->item->kind));
        chain.endList();
    }
    chain.endList();
    chain.endList();
    services.setVariable(HostText(name), chain.head());
}

}  // namespace vx
