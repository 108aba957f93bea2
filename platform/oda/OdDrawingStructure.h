#pragma once
// What every drawing has: the nine symbol tables with their standard records, model
// and paper space with their layouts, the named-objects dictionary, handles for the
// BLOCK/ENDBLK/SEQEND markers. Reading completes a file with it; createEmpty starts with it.
#include <QString>

class OdDbDatabase;
class OdDbSymbolTable;
class OdDbBlockTableRecord;

void odEnsureDrawingStructure(OdDbDatabase& db);
// The table of that DXF name, added (in DXF table order) when missing.
OdDbSymbolTable* odEnsureTable(OdDbDatabase& db, const QString& tableName);
// A new, empty block of that name in the block table.
OdDbBlockTableRecord* odAddBlock(OdDbDatabase& db, const QString& name);
