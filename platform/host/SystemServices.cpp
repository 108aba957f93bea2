/*
 * One static pointer holds the services object constructed most recently. GetFxSystemServices and
 * ACTIVE_DOCUMENT read it and give null when it is unset.
 */
#include "platform/host/SystemServices.h"

#include "platform/host/HostDocument.h"

namespace host {
namespace {

SystemServices*& current()
{
    static SystemServices* services = nullptr;
    return services;
}

}  // namespace

SystemServices::SystemServices() { current() = this; }

SystemServices::~SystemServices()
{
    m_documents.closeAll();
    // A newer instance that already replaced the pointer stays registered.
    if (current() == this)
        current() = nullptr;
}

}  // namespace host

CFxSystemServices* GetFxSystemServices() { return host::current(); }

CFxDocument* ACTIVE_DOCUMENT()
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* manager = services ? services->documentManager() : nullptr;
    return manager ? manager->activeDocument() : nullptr;
}
