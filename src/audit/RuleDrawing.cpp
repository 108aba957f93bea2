/*
 * Gives the rules direct access to the drawing: choosing block definitions by name and visiting
 * their model-space references, reading the Relation attribute, testing for electrical XData, and
 * opening a dictionary stored in the named-objects dictionary. None of these helpers keeps any
 * state between calls.
 */
#include "src/audit/RuleDrawing.h"

#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "src/model/DrawingAccess.h"
#include "src/model/DrawingNames.h"
#include "src/module/Convention.h"

OdDbDatabase* RuleDatabase()
{
    return CurrentDatabase();
}

void ForEachModelSpaceReference(OdDbDatabase& database, const std::function<bool(const QString&)>& selectDefinition,
                                const std::function<void(const OdDbBlockReferencePtr&)>& visit)
{
    // Definitions are visited in block-table order, and the references of each are visited in the
    // order that ForEachBlockReference yields them.
    OdDbBlockTablePtr blocks = database.getBlockTableId().openObjectAs<OdDbBlockTable>();
    const OdDbObjectId modelSpace = database.getModelSpaceId();
    for (const OdDbObjectId& definitionId : blocks->recordIds()) {
        OdDbBlockTableRecordPtr definition = definitionId.openObjectAs<OdDbBlockTableRecord>();
        // The filter sees only the definition's name, so rules choose definitions by name, for
        // example by the terminal prefix.
        if (!selectDefinition(definition->getName()))
            continue;
        vx::ForEachBlockReference(*definition, [&](const OdDbBlockReferencePtr& reference) {
            // References in paper-space layouts and inside other blocks are left alone.
            if (reference->ownerId() == modelSpace)
                visit(reference);
        });
    }
}

QString RelationText(const OdDbBlockReference& reference)
{
    // A missing attribute and an attribute with empty text both give empty text, so callers that
    // must tell them apart use FindRoleAttribute, as CCRegraSemRel does.
    const auto relation = vx::FindRoleAttribute(reference, vx::TagRole::Relation);
    return relation ? relation->text : QString();
}

bool HasElectricalMarks(const OdDbObject& object)
{
    // The four applications are checked in a fixed order, and the test stops at the first one
    // present.
    for (const QString& application : {vx::app::kVx, vx::app::kLayoutPainel, vx::app::kVxUnifilar,
                                       vx::app::kVxRepresentacao}) {
        if (object.hasXData(application))
            return true;
    }
    return false;
}

OdDbDictionaryPtr NamedDictionary(OdDbDatabase& database, const QString& name)
{
    OdDbDictionaryPtr namedObjects = database.getNamedObjectsDictionaryId().openObjectAs<OdDbDictionary>();
    const OdDbObjectId id = namedObjects->getAt(name);
    // A missing entry gives null rather than an error.
    if (id.isNull())
        return nullptr;
    return id.openObjectAs<OdDbDictionary>();
}
