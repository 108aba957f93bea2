#pragma once
// What the host asks the user for while a command runs (objects, points), and
// the command "COPY@" that copies the current selection from a base point.
//
// The user answers in a small dialog; headless, through the dialog seam's
// answers: objects as entity handles separated by blanks or commas ("2A 2B"),
// a point as "x,y" or "x,y,z"; "cancel" (or no answer) cancels.
//
// "COPY@" [base point] [second point]: copies every entity of the drawing's
// pick-first selection (a block reference with its attributes) by the
// displacement from the base point to the second point, into the block that
// holds the original. A point not given is asked for. Prints how many objects
// were copied; RTCAN when a point was cancelled, and then nothing is copied.
#include <QString>
#include <QVariantList>

#include "platform/oda/OdDbObjectId.h"
#include "platform/oda/OdGe.h"

class CFxDocument;
class OdDbDatabase;

namespace host {

int CopyAtCommand(CFxDocument& document, const QVariantList& inputs);

// The entities the user names; empty when cancelled. Unknown, erased and
// non-entity handles are left out.
OdDbObjectIdArray PromptSelection(const OdDbDatabase& database, const QString& prompt);
// False when the user cancelled or gave no point.
bool PromptPoint(const QString& prompt, OdGePoint3d& point);

}  // namespace host
