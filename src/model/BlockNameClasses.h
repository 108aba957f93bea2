#pragma once
// What the name of a block definition says its references draw. Every test is an
// exact comparison of a prefix, case significant (HasBlockPrefix).
#include <QString>

namespace vx {

// A terminal: a terminal block definition ("BORNE") or a terminal symbol ("BOR-").
bool IsTerminalBlockName(const QString& name);

// A contact ("NA-", "NF-", "NAF-") or push-button ("BT-") symbol.
bool IsContactBlockName(const QString& name);

// A page-control block ("BLK_CTR").
bool IsControlBlockName(const QString& name);

// A component: neither a terminal nor a page-control block. Contact and
// push-button symbols are components.
bool IsComponentBlockName(const QString& name);

}  // namespace vx
