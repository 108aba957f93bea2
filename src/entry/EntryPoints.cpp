// What the host's module loader sees: the loadable wrapper around the module
// object and the two exported entry points.
#include <QAtomicInt>
#include <cassert>

#include "platform/win/Folders.h"
#include "src/entry/RADirOrirApp.h"

namespace {

// Gives the module object real reference counting and the system instance handle, replacing the
// do-nothing counting that OdStaticRxObject provides.
template <class Module>
class OdRxWin32Module : public Module {
public:
    explicit OdRxWin32Module(void* instance) : m_instance(instance) {}

    void addRef() override { m_lockCount.ref(); }
    void release() override
    {
        assert(m_lockCount.loadAcquire() != 0 && "m_nLockCount");
        m_lockCount.deref();
    }
    long numRefs() const override { return m_lockCount.loadAcquire(); }
    void* sysData() override { return m_instance; }
    // The address of moduleAnchor, a function compiled into this binary, lets the helper find
    // which loaded file holds this code.
    QString moduleName() const override { return win::ModuleFileName(reinterpret_cast<const void*>(&moduleAnchor)); }
    void deleteModule() override;

private:
    static void moduleAnchor() {}
    QAtomicInt m_lockCount{0};
    void* m_instance;
};

using LoadedModule = OdRxWin32Module<CRADirOrirApp>;
LoadedModule* g_module = nullptr;

template <class Module>
void OdRxWin32Module<Module>::deleteModule()
{
    // Cleared before deletion, so a later odrxCreateModuleObject builds a new module instead of
    // returning the freed one.
    g_module = nullptr;
    delete this;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) OdRxModule* odrxCreateModuleObject(void** instanceSlot)
{
    // Only the first call creates the module, taking the instance handle from the slot and
    // emptying it; later calls return the same object.
    if (!g_module) {
        g_module = new LoadedModule(instanceSlot ? *instanceSlot : nullptr);
        if (instanceSlot)
            *instanceSlot = nullptr;
    }
    return g_module;
}

__attribute__((visibility("default"))) void odrxGetAPIVersion(int& major, int& minor, int& majorBuild, int& minorBuild)
{
    major = 24;
    minor = 7;
    majorBuild = 0;
    minorBuild = 41703;
}

}  // extern "C"
