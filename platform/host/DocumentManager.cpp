/*
 * Owns the open documents in opening order, tracks the active one and tells reactors about each
 * step. openDocument loads or creates a database, wraps it in a CHostDocument, announces it and
 * makes it active. closeDocument announces the close, removes the document, activates the last one
 * left, destroys the document, and only then reports the file name. Every notification goes
 * through notify, which works on a snapshot of the reactors.
 */
#include "platform/host/DocumentManager.h"

#include "platform/host/FxDatabase.h"
#include "platform/host/HostDocument.h"
#include "platform/oda/OdDbDatabase.h"

#include <algorithm>
#include <stdexcept>

namespace host {

DocumentManager::~DocumentManager() { closeAll(); }

// Reactors may add or remove reactors while being told: tell a snapshot, skipping
// any that were removed meanwhile.
template <typename Notify>
void DocumentManager::notify(Notify notification)
{
    // The snapshot keeps the loop valid while a reactor changes m_reactors. The find makes sure a
    // reactor removed during the loop is not called.
    const std::vector<CFxDocumentManagerReactor*> snapshot = m_reactors;
    for (CFxDocumentManagerReactor* reactor : snapshot)
        if (std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end())
            notification(reactor);
}

// openDocument never lets the count reach past UINT16_MAX, so the cast cannot truncate.
uint16_t DocumentManager::documentCount() { return static_cast<uint16_t>(m_documents.size()); }

CFxDocument* DocumentManager::documentAt(uint16_t index)
{
    return index < m_documents.size() ? m_documents[index].get() : nullptr;
}

void DocumentManager::addReactor(CFxDocumentManagerReactor* reactor)
{
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void DocumentManager::removeReactor(CFxDocumentManagerReactor* reactor)
{
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

CFxDocument* DocumentManager::openDocument(const QString& path)
{
    // The limit keeps every index within the uint16_t range used by documentCount and documentAt.
    if (m_documents.size() >= UINT16_MAX)
        throw std::runtime_error("too many open documents");
    if (!path.isEmpty())
        notify([&](CFxDocumentManagerReactor* r) { r->DocumentPreOpen(path); });
    // Taken before the read: a change made while it reads is noticed at the save.
    const FileStamp stamp = FileStamp::Of(path);
    // An empty path creates an empty database; otherwise LoadFile may throw, and nothing is added
    // in that case.
    std::unique_ptr<OdDbDatabase> database = path.isEmpty() ? OdDbDatabase::createEmpty() : CFxDatabase::LoadFile(path);
    m_documents.push_back(std::make_unique<CHostDocument>(std::move(database), path, stamp));
    CFxDocument* document = m_documents.back().get();
    notify([&](CFxDocumentManagerReactor* r) { r->DocumentCreated(document); });
    notify([&](CFxDocumentManagerReactor* r) { r->DocumentFunctionsReady(document); });
    setActiveDocument(document);
    return document;
}

void DocumentManager::closeDocument(CFxDocument* document)
{
    const auto found = std::find_if(m_documents.begin(), m_documents.end(),
                                    [document](const auto& owned) { return owned.get() == document; });
    if (found == m_documents.end())
        return;
    notify([&](CFxDocumentManagerReactor* r) { r->DocumentFunctionsClosing(document); });
    notify([&](CFxDocumentManagerReactor* r) { r->DocumentToBeDestroyed(document); });
    // The name is saved because the document is gone by the time DocumentDestroyed is sent.
    const QString fileName = document->fileName();
    std::unique_ptr<CHostDocument> closing = std::move(*found);
    // After the move the document's slot holds null, and it is the only null entry, so erasing the
    // first null removes exactly that slot.
    m_documents.erase(std::find(m_documents.begin(), m_documents.end(), nullptr));
    // When the active document closes, the most recently opened remaining one becomes active, and
    // its activation notifications come before the destruction.
    if (m_active == document) {
        m_active = nullptr;
        if (!m_documents.empty())
            setActiveDocument(m_documents.back().get());
    }
    closing.reset();
    notify([&](CFxDocumentManagerReactor* r) { r->DocumentDestroyed(fileName); });
}

void DocumentManager::setActiveDocument(CFxDocument* document)
{
    if (document == m_active)
        return;
    if (m_active)
        notify([&](CFxDocumentManagerReactor* r) { r->DocumentToBeDeactivated(m_active); });
    notify([&](CFxDocumentManagerReactor* r) { r->DocumentToBeActivated(document); });
    m_active = document;
    notify([&](CFxDocumentManagerReactor* r) { r->DocumentActivated(document); });
    notify([&](CFxDocumentManagerReactor* r) { r->DocumentBecameCurrent(document); });
}

void DocumentManager::closeAll()
{
    // Documents are closed newest first, each with the full sequence of notifications.
    while (!m_documents.empty())
        closeDocument(m_documents.back().get());
}

}  // namespace host
