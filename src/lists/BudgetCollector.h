#pragma once
// Gathers the budget items of a drawing: the items placed in the drawing or
// defined in its virtual schematic (inserted), the virtual objects nothing in the
// drawing represents (not inserted), and the accessories the catalogue links to
// them, after the subtractions that keep accessories from being counted twice.
#include "src/lists/BudgetItem.h"
#include "src/lists/BudgetLinks.h"

class OdDbDatabase;

namespace vx {

struct BudgetLists {
    BudgetItemMap inserted;      // each item carries its remaining linked accessories
    BudgetItemMap notInserted;
    int lastIndex = 0;           // the larger of the two item counts before the subtractions
};

// Throws OdError when the drawing cannot be walked.
BudgetLists CollectBudgetLists(OdDbDatabase& database, const BudgetLinkReader& readLinks);

}  // namespace vx
