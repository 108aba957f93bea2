#pragma once
// The module object: owns the map of callable functions, defines them in every
// document of the host on load, follows documents readied later, and takes the
// functions out again on unload.
#include <QHash>
#include <QString>

#include "platform/host/FxDocument.h"
#include "platform/host/FxFunctionServices.h"
#include "platform/oda/OdRxModule.h"
#include "src/entry/OdStaticRxObject.h"

// Names compare exactly (case matters); registering a name again replaces its handler.
using FunctionMap = QHash<QString, FunctionHandler>;

class CCEntryPoint : public OdStaticRxObject<OdRxModule>, public CFxDocumentManagerReactor {
public:
    void InitModule() override;
    void UninitModule() override;

    virtual void RegisterFunctions() = 0;
    virtual void UnloadCleanup() {}
    virtual void AfterDocumentRegistered(CFxDocument*) {}
    virtual void AfterDocumentUnregistered(CFxDocument*) {}

    void DocumentFunctionsReady(CFxDocument* document) override;
    void DocumentFunctionsClosing(CFxDocument* document) override;

    void AddFunction(const QString& name, FunctionHandler handler);
    void DefineAllFunctions(CFxDocument* document);
    void UndefineAllFunctions(CFxDocument* document);

    const FunctionMap& functions() const { return m_functions; }

protected:
    FunctionMap m_functions;
};
