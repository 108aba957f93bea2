#pragma once
// Host commands that work on a drawing's database, and the command service for a
// drawing loaded without the editor (batch work), so that such commands reach
// that drawing and not the active document.
//
// "-PURGE" "_ALL" [names mask, default "*"] [verify "_NO"/"_YES", never asked]:
//   erases every unused record whose name matches (see odPurge) and prints each.
// "AUDIT" ["_YES" fixes (the default) / "_NO" only reports]: audits the drawing
//   and prints the audit's lines and its counts.
#include "platform/host/HostCommands.h"

class OdDbDatabase;

namespace host {

int PurgeCommand(CFxDocument& document, const QVariantList& inputs);
int AuditCommand(CFxDocument& document, const QVariantList& inputs);

// Runs a host command on a drawing that is no document; fileName is the file the
// drawing came from (what QSAVE would write).
int RunCommandOnDrawing(OdDbDatabase& database, const QString& fileName, const QString& name,
                        const QVariantList& inputs);

}  // namespace host
