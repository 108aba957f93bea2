#pragma once
// The system services of this host; the one created last is what
// GetFxSystemServices() returns while it lives.
#include "platform/host/DocumentManager.h"
#include "platform/host/FxSystemServices.h"

namespace host {

class SystemServices : public CFxSystemServices {
public:
    SystemServices();
    ~SystemServices() override;
    SystemServices(const SystemServices&) = delete;
    SystemServices& operator=(const SystemServices&) = delete;

    CFxDocumentManager* documentManager() override { return &m_documents; }
    DocumentManager& documents() { return m_documents; }

private:
    DocumentManager m_documents;
};

}  // namespace host
