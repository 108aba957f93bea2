#pragma once
// Purge: erases the named records of a drawing that nothing uses.
#include <QString>
#include <QStringList>

class OdDbDatabase;

// Erases unused blocks (with their entities), layers, line types, text styles and
// registered applications whose names match nameMask ("*" any run, "?" one
// character, no regard to case), pass after pass until a pass erases nothing, as
// an erased block may have held the only use of another record.
//
// A record counts as used when any live object names it (entity layer, line type,
// text style, block reference, XData application, a layer's line type, a header
// variable, or a name in the group codes kept as read) or points at its handle.
// Never erased: layouts, anonymous and external-reference blocks, records that
// come from an external reference, layer "0" and "Defpoints", the current layer,
// "ByLayer", "ByBlock", "Continuous", "Standard", "ACAD" and shape-file styles.
// Returns what was erased, one "TABLE name" text each, in the order erased.
QStringList odPurge(OdDbDatabase& database, const QString& nameMask = QStringLiteral("*"));
