/*
 * Drives the module's lifecycle. InitModule rebuilds the function map through the subclass's
 * RegisterFunctions, subscribes to the host's document manager and defines every function in each
 * open document. Documents readied or closed later arrive through DocumentFunctionsReady and
 * DocumentFunctionsClosing. UninitModule undefines the functions in each open document,
 * unsubscribes, then runs UnloadCleanup and destroys the shared database connection. Each
 * per-document hook runs only after the functions have been defined or undefined.
 */
#include "src/entry/EntryPoint.h"

#include "platform/host/FxSystemServices.h"
#include "src/db/DBConnection.h"
#include "src/module/HostText.h"

namespace {

// Null when the host offers no system services, which InitModule treats as having no documents to
// serve.
CFxDocumentManager* documentManager()
{
    CFxSystemServices* system = GetFxSystemServices();
    return system ? system->documentManager() : nullptr;
}

}  // namespace

void CCEntryPoint::InitModule()
{
    // Whatever throws ends the load quietly; the steps already done stay done.
    try {
        // Cleared first, so a name dropped from the table does not survive a reload, since
        // reinserting a name only replaces its handler.
        m_functions.clear();
        RegisterFunctions();
        CFxDocumentManager* manager = documentManager();
        if (!manager)
            return;
        // Subscribed before the loop, so documents readied after this point are defined through
        // DocumentFunctionsReady.
        manager->addReactor(this);
        // The count is asked again every time: defining may change the documents.
        for (uint16_t index = 0; index < manager->documentCount(); ++index) {
            CFxDocument* document = manager->documentAt(index);
            DefineAllFunctions(document);
            AfterDocumentRegistered(document);
        }
    } catch (...) {
    }
}

void CCEntryPoint::UninitModule()
{
    try {
        if (CFxDocumentManager* manager = documentManager()) {
            for (uint16_t index = 0; index < manager->documentCount(); ++index) {
                CFxDocument* document = manager->documentAt(index);
                UndefineAllFunctions(document);
                AfterDocumentUnregistered(document);
            }
            manager->removeReactor(this);
        }
        // Runs even when there is no document manager, so cleanup and the connection teardown do
        // not depend on the host.
        UnloadCleanup();
        CDBConnection::DestroyInstance();
    } catch (...) {
    }
}

void CCEntryPoint::DocumentFunctionsReady(CFxDocument* document)
{
    DefineAllFunctions(document);
    AfterDocumentRegistered(document);
}

void CCEntryPoint::DocumentFunctionsClosing(CFxDocument* document)
{
    UndefineAllFunctions(document);
    AfterDocumentUnregistered(document);
}

void CCEntryPoint::AddFunction(const QString& name, FunctionHandler handler)
{
    m_functions.insert(name, handler);
}

void CCEntryPoint::DefineAllFunctions(CFxDocument* document)
{
    for (auto entry = m_functions.cbegin(); entry != m_functions.cend(); ++entry)
        document->functionServices()->defineFunction(HostText(entry.key()), entry.value());
}

void CCEntryPoint::UndefineAllFunctions(CFxDocument* document)
{
    for (auto entry = m_functions.cbegin(); entry != m_functions.cend(); ++entry)
        document->functionServices()->undefineFunction(HostText(entry.key()));
}
