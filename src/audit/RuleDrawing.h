#pragma once
// How the rules read the drawing: the model-space reference walk over selected
// block definitions, the relation text, and the marks that make a reference an
// electrical object (attributes by role come from the drawing access).
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbDictionary.h"
#include "src/model/DrawingAccess.h"

class OdDbDatabase;

// The active document's drawing; null when there is none (rules then have
// nothing to check).
OdDbDatabase* RuleDatabase();

// Block definitions in table order whose name the filter accepts, and for each
// its direct references that lie in model space.
void ForEachModelSpaceReference(OdDbDatabase& database, const std::function<bool(const QString&)>& selectDefinition,
                                const std::function<void(const OdDbBlockReferencePtr&)>& visit);

// Text of the Relation attribute; empty when there is none.
QString RelationText(const OdDbBlockReference& reference);

// XData under RUR_VX, RUR_LAYOUT_PAINEL, RUR_VX_UNIFILAR or RUR_VX_REPRESENTACAO.
bool HasElectricalMarks(const OdDbObject& object);

// The named dictionary of the named-objects dictionary; null when missing (an
// entry of another class ends the run with the wrong-class error).
OdDbDictionaryPtr NamedDictionary(OdDbDatabase& database, const QString& name);
