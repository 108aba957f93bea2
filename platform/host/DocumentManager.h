#pragma once
// The document manager of this host: documents in opening order, the active
// one, and the reactors told when a document's functions are ready or closing.
#include "platform/host/FxDocument.h"

#include <memory>
#include <vector>

namespace host {

class CHostDocument;

class DocumentManager : public CFxDocumentManager {
public:
    ~DocumentManager() override;

    uint16_t documentCount() override;
    CFxDocument* documentAt(uint16_t index) override;
    void addReactor(CFxDocumentManagerReactor* reactor) override;
    void removeReactor(CFxDocumentManagerReactor* reactor) override;
    CFxDocument* openDocument(const QString& path) override;
    void closeDocument(CFxDocument* document) override;
    CFxDocument* activeDocument() override { return m_active; }
    void setActiveDocument(CFxDocument* document) override;

    void closeAll();

private:
    template <typename Notify> void notify(Notify notification);

    std::vector<std::unique_ptr<CHostDocument>> m_documents;
    std::vector<CFxDocumentManagerReactor*> m_reactors;
    CFxDocument* m_active = nullptr;
};

}  // namespace host
