#pragma once
// The drawing audit and repair: gives electrical objects the relations they
// lack or that clash, carries relations over to the copies of schematic
// objects, erases virtual contacts, completes terminals and cleans handle lists.
// Every repair is written at once and announced on the command line.
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbHandle.h"

class OdDbDatabase;
class OdDbDictionary;

namespace vx {

class CDrawingAudit {
public:
    explicit CDrawingAudit(OdDbDatabase& database);

    // The eight steps in order. A drawing error (OdError) ends the run; repairs
    // made before it stay in the drawing.
    void Run();

private:
    void AssignVirtualRelations();
    void EraseVirtualContacts();
    void CarryRelationsToReferences();
    void CompleteTerminals();
    void CleanRepresentationLists();
    void CollectRelationsInUse();
    void ReplaceClashingVirtualRelations();

    QString DefaultRelation(const OdDbHandle& handle) const;
    // "ESQ_VIRTUAL_VX" of the named-objects dictionary; null when absent.
    OdSmartPtr<OdDbDictionary> OpenVirtualObjects(OdDb::OpenMode mode) const;
    // The model-space references of every block whose name passes the test.
    void ForEachModelSpaceReference(const std::function<bool(const QString&)>& acceptsBlock,
                                    const std::function<void(const OdDbBlockReferencePtr&)>& visit) const;
    void AppendInvisibleAttribute(const OdDbBlockReferencePtr& reference, const QString& tag, const QString& text) const;

    OdDbDatabase& m_database;
    QString m_closingMessage;
    QString m_assignedMessage;
    QString m_defaultRelationPattern;
    QString m_deletedMessage;
    QString m_replacedMessage;
    QHash<QString, QString> m_relationByHandle;
    QSet<QString> m_relationsInUse;
};

}  // namespace vx
