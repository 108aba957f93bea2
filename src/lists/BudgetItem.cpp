/*
 * Implements SubtractItems with one walk over the subtracted map, lowering counts in place on
 * shared items, so every map holding the same pointer sees the change.
 */
#include "src/lists/BudgetItem.h"

namespace vx {

BudgetItemMap SubtractItems(BudgetItemMap& from, const BudgetItemMap& subtracted)
{
    BudgetItemMap remainder;
    for (auto it = subtracted.cbegin(); it != subtracted.cend(); ++it) {
        const auto target = from.find(it.key());
        if (target == from.end()) {
            remainder.insert(it.key(), it.value());
            continue;
        }
        BudgetItem& item = *target.value();
        item.count -= it.value()->count;
        if (item.count <= 0)
            from.erase(target);
    }
    return remainder;
}

}  // namespace vx
