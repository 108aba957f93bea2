#pragma once
// What every drawing has: the nine symbol tables with their standard records, model
// and paper space with their layouts, the named-objects dictionary, handles for the
// BLOCK/ENDBLK/SEQEND markers. Reading completes a file with it; createEmpty starts with it.
#include <QString>
#include <span>

class OdDbDatabase;
class OdDbSymbolTable;
class OdDbBlockTableRecord;
class OdDbObject;

void odEnsureDrawingStructure(OdDbDatabase& db);
// The same where only the given objects may close their attributes or vertices with a
// SEQEND that has no handle yet: a reader knows them, and looking at every object of a
// large drawing for them costs more than the rest of this.
void odEnsureDrawingStructure(OdDbDatabase& db, std::span<OdDbObject* const> sequenceEndsToNumber);
// The table of that DXF name, added (in DXF table order) when missing.
OdDbSymbolTable* odEnsureTable(OdDbDatabase& db, const QString& tableName);
// A new, empty block of that name in the block table.
OdDbBlockTableRecord* odAddBlock(OdDbDatabase& db, const QString& name);
