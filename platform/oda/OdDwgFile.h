#pragma once
// DWG files: known by their first bytes, read (never written) through a converter of ours: a Node.js program on LibreDWG
// compiled to WebAssembly (platform/oda/dwg), which turns one DWG into DXF text of the
// drawing's own version with its handles. The reader then reads that text.
#include <QByteArray>
#include <QString>

// Whether data is a DWG binary file: its version ("AC1015" ..., "MC0.0") and binary data.
bool odIsDwgData(const QByteArray& data);
// Whether the file at path is a DWG binary file; false when it cannot be read.
bool odIsDwgFile(const QString& path);

// The DXF text of a DWG file's bytes, from a fresh converter process. name is the
// file's path, used in errors. Throws OdError (eDwgNotSupported) naming the file when
// Node.js or the converter is missing, and when the library cannot read the drawing.
// Where to look: $VX_NODE (else "node" on the PATH) and $VX_DWG_CONVERTER (else the
// converter of the source tree this was built from).
QByteArray odConvertDwgToDxf(const QByteArray& dwg, const QString& name);
