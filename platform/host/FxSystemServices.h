#pragma once
// Entry to the host: its system services and the active document.
#include "platform/host/FxDocument.h"

class CFxSystemServices {
public:
    virtual ~CFxSystemServices() = default;
    virtual CFxDocumentManager* documentManager() = 0;
};

// Null until a host has been created in this process.
CFxSystemServices* GetFxSystemServices();
CFxDocument* ACTIVE_DOCUMENT();
