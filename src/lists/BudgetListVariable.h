#pragma once
// Writes budget items into an interpreter variable as the add-in's list code
// reads them: a list whose one element is the list of records
// (index key count handle kind).
#include "src/lists/BudgetItem.h"

#include <QString>

class CFxFunctionServices;

namespace vx {

// Records are collected by prepending, so the list holds them in the reverse of
// the order in which they are produced; with withAccessories, each item is
// produced followed by the items of its accessory map.
void SetBudgetListVariable(CFxFunctionServices& services, const QString& name, const BudgetItemMap& items,
                           bool withAccessories);

}  // namespace vx
