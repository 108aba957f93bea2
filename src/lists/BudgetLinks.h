#pragma once
// Accessories that the catalogue links to an item (table BDVINCL).
#include <QList>
#include <QString>
#include <functional>

namespace vx {

struct BudgetLink {
    QString accessoryKey;   // VL_KEY_B
    int quantity = 0;       // VL_QTDE read as a decimal integer
};

// The links of one item key, in row order; empty when there are none or the
// query failed (the failure is reported by the query itself).
using BudgetLinkReader = std::function<QList<BudgetLink>(const QString& key)>;

// Reads the links from the project database.
QList<BudgetLink> ReadBudgetLinks(const QString& key);

}  // namespace vx
