#pragma once
// Loading a runtime-extension module as the host's loader does: dlopen, its
// exported odrxCreateModuleObject, then InitModule; at unload UninitModule,
// deleteModule and dlclose.
#include <QString>
#include <memory>

class OdRxModule;

namespace host {

// The version the module's odrxGetAPIVersion gives ("24.7.0.41703"), read without
// initialising the module. Throws std::runtime_error as load does.
QString ModuleApiVersion(const QString& path);

class LoadedModule {
public:
    // Throws std::runtime_error with a message naming the file when it cannot be
    // loaded or does not export the module entry points.
    static std::unique_ptr<LoadedModule> load(const QString& path);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    OdRxModule* module() const { return m_module; }
    QString path() const { return m_path; }

private:
    LoadedModule(QString path, void* library, OdRxModule* module);
    QString m_path;
    void* m_library;
    OdRxModule* m_module;
};

}  // namespace host
