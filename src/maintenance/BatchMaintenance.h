#pragma once
// Batch maintenance of drawing files: whole folders of drawings loaded into
// memory, changed and written back over their own files, without opening them
// in the editor.
#include <QString>
#include <QStringList>
#include <functional>

class OdDbDatabase;

namespace vx {

// Folder walks. Paths are built as folder + "\" + name.
// An empty folder yields nothing; a separator ending the folder is dropped.
// Links to folders are not followed: a link to a folder above would walk the
// same drawings again and again.
// Flat: the folder only; names ending in ".dwg" whatever their case.
QStringList FlatDrawingWalk(const QString& folder);
// Tree: the folder and all its subfolders, depth first, each subfolder walked
// where it is met; names ending in ".dwg" (case as written).
QStringList TreeDrawingWalk(const QString& folder);
// Listing: the folder's "*.dwg" entries, then each subfolder's listing in turn.
QStringList ListingDrawingWalk(const QString& folder);

// True, after printing message 284 with the path, when the drawing is
// read-only: no batch rewrites it. Read-only means the owner may not write it,
// whoever runs the batch (the superuser could), or that it is a DWG file, which is
// never written on this platform.
bool SkipReadOnlyDrawing(const QString& path);

// The format every batch rewrite writes (2018 drawing format).
extern const QString kBatchSaveVersion;

// Loads the drawing, applies change (may be empty) and writes it back over its
// own file through a temporary file. Throws OdError when the drawing cannot be
// read (the file is then left as it was) or written.
void RewriteDrawing(const QString& path, const std::function<void(OdDbDatabase&)>& change = {});

// Every text style takes the typeface "Arial" (regular, character set 0, pitch and family 0).
void SetArialFonts(OdDbDatabase& database);

// One drawing of vxFixBlocks: zoom to extents, purge everything unused and audit
// with fixes through the host's commands, aimed at this drawing, then write it
// back. Throws (after the host printed why, for a failed command) on any failure.
void FixDrawingBlocks(const QString& path);

}  // namespace vx
