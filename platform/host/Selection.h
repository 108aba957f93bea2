#pragma once
// Selection sets of a drawing and its pick-first selection: the objects
// selected before a command runs, which a module may set. (ssgetfirst) reads
// it: (nil (<entity name> ...)), or (nil nil) when nothing is selected.
#include "platform/oda/OdDbObjectId.h"

class OdDbDatabase;

namespace host {

class CHostDocument;

void SetPickFirstSelection(const OdDbDatabase& database, const OdDbObjectIdArray& selection);
OdDbObjectIdArray PickFirstSelection(const OdDbDatabase& database);
// Drops what the host keeps for a drawing that goes away.
void ForgetSelection(const OdDbDatabase& database);

// Defines (ssgetfirst) in the document's interpreter.
void defineSelectionLispFunctions(CHostDocument& document);

}  // namespace host
