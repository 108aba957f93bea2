#pragma once
// A loadable runtime-extension module as the host's loader sees it.
#include <QString>

class OdRxModule {
public:
    virtual ~OdRxModule() = default;
    virtual void addRef() = 0;             // lock the module
    virtual void release() = 0;            // unlock it
    virtual long numRefs() const = 0;
    virtual void* sysData() = 0;           // the module's instance handle
    virtual QString moduleName() const = 0;  // full path of the module file
    virtual void deleteModule() = 0;       // destroys the module object
    virtual void InitModule() = 0;         // called once after creation
    virtual void UninitModule() = 0;       // called once before deletion
};

// Exported by every module (C linkage):
//   OdRxModule* odrxCreateModuleObject(void** instanceSlot);
//   void odrxGetAPIVersion(int& major, int& minor, int& majorBuild, int& minorBuild);
using OdRxCreateModuleObjectFn = OdRxModule* (*)(void** instanceSlot);
using OdRxGetAPIVersionFn = void (*)(int&, int&, int&, int&);
