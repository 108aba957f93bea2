#pragma once
// Export of one page layer of a project drawing to a drawing file of its own.
#include "platform/oda/OdDbObjectId.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

class OdDbDatabase;

namespace vx {

struct LayerExportJob {
    enum SaveType : int32_t { kDrawing = 0, kDxf = 1 };

    QString path;            // the file to write
    QString layer;           // the layer argument unchanged
    bool withPage = true;    // also the companion layers and the page blocks
    int32_t saveType = kDrawing;
};

// The drawing format written for the drawing's SAVEFILTERINDEX: "AC1018" for 4,
// and so on; "AC1032" for any value outside the table or no value at all.
QString FormatForSaveFilterIndex(const QVariant& saveFilterIndex);

// Why the export must not write to path (a message naming it), or empty when it
// may. The export replaces the whole file, so never an open document's own file,
// nor an existing file that is not a DXF drawing (the project database, a DWG).
QString ExportTargetRefusal(const QString& path);

// Model-space entities of the job's layers, in drawing order. A block reference
// whose definition's name begins with "PAGINA" is taken only with withPage.
OdDbObjectIdArray CollectLayerEntities(const OdDbDatabase& database, const LayerExportJob& job);

// Writes the entities to job.path as a new drawing holding every block
// definition they use. Throws OdError; a failure while copying carries the
// description "copiaBlocos: " + the cause, and then nothing is written.
void ExportLayerEntities(const OdDbDatabase& database, const OdDbObjectIdArray& entities,
                         const LayerExportJob& job);

}  // namespace vx
