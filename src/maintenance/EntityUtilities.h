#pragma once
// Small entity and text helpers the add-in's interpreter code calls while it
// edits drawings; the handlers themselves are declared in Handlers.h.
#include <QString>
#include <QStringList>

class OdDbDatabase;

namespace vx {

// Layer whose point entities mark frozen pages; one marker point is enough.
inline const QString kFreezeMarkerLayer = QStringLiteral("VX_FREEZE");

enum class EraseOutcome { Erased, NoObject, NotAnEntity };

// Erases the entity of the hexadecimal handle: an object that a block record owns
// (model space, paper space or a block definition). Anything else — a table record,
// a block record, a dictionary, an attribute of a reference — is left alone.
EraseOutcome EraseEntityByHandle(OdDbDatabase& database, const QString& handleText);

// Erases every point on the marker layer of model space except the first one
// met; returns how many were erased. Drawing errors propagate (OdError).
int EraseExtraMarkerPoints(OdDbDatabase& database);

// Splits text at every character of separators (empty pieces dropped), after
// turning the four characters "\014" into the form feed in both. Linear in the
// length of both texts.
QStringList SplitAtAnyOf(QString text, QString separators);

}  // namespace vx
