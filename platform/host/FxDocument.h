#pragma once
// Documents of the host, their manager and the reactor through which a module
// learns that documents become ready or close.
#include <QString>
#include <cstdint>

class OdDbDatabase;
class CFxFunctionServices;

class CFxDocument {
public:
    virtual ~CFxDocument() = default;
    virtual CFxFunctionServices* functionServices() = 0;
    virtual OdDbDatabase* database() = 0;   // null when the document has no drawing
    virtual QString fileName() const = 0;   // empty for a new, unsaved drawing
};

// Notifications in the order of the host's reactor interface; all default to nothing.
class CFxDocumentManagerReactor {
public:
    virtual ~CFxDocumentManagerReactor() = default;
    virtual void DocumentCreateStarted(CFxDocument*) {}
    virtual void DocumentCreated(CFxDocument*) {}
    virtual void DocumentToBeDestroyed(CFxDocument*) {}
    virtual void DocumentDestroyed(const QString& /*fileName*/) {}
    virtual void DocumentFunctionsReady(CFxDocument*) {}
    virtual void DocumentFunctionsClosing(CFxDocument*) {}
    virtual void DocumentToBeActivated(CFxDocument*) {}
    virtual void DocumentToBeDeactivated(CFxDocument*) {}
    virtual void DocumentActivated(CFxDocument*) {}
    virtual void DocumentCreateCanceled(CFxDocument*) {}
    virtual void DocumentBecameCurrent(CFxDocument*) {}
    virtual void DocumentActivationModified(bool) {}
    virtual void DocumentPreOpen(const QString& /*fileName*/) {}
};

class CFxDocumentManager {
public:
    virtual ~CFxDocumentManager() = default;
    virtual uint16_t documentCount() = 0;
    virtual CFxDocument* documentAt(uint16_t index) = 0;
    virtual void addReactor(CFxDocumentManagerReactor* reactor) = 0;
    virtual void removeReactor(CFxDocumentManagerReactor* reactor) = 0;

    // Opens a drawing as a new, active document (throws std::exception with a
    // message naming the file when it cannot be read); empty path: a new drawing.
    virtual CFxDocument* openDocument(const QString& path) = 0;
    virtual void closeDocument(CFxDocument* document) = 0;
    virtual CFxDocument* activeDocument() = 0;
    virtual void setActiveDocument(CFxDocument* document) = 0;
};
