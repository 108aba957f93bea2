/*
 * Loads extension modules with dlopen and keeps them loaded for the life of a LoadedModule.
 * ModuleApiVersion only opens the library, calls its exported version function and closes it
 * again. LoadedModule::load also creates the module object, hands handle and object to a
 * LoadedModule and then initialises it. The destructor undoes those steps in reverse order.
 */
#include "platform/host/ModuleLoader.h"

#include "platform/oda/OdRxModule.h"

#include <dlfcn.h>
#include <stdexcept>

namespace host {
namespace {

// Every failure in both functions leaves through this one exception type, with the path in the
// message.
[[noreturn]] void refuse(const QString& message) { throw std::runtime_error(message.toStdString()); }

using ApiVersionFn = void (*)(int& major, int& minor, int& majorBuild, int& minorBuild);

}  // namespace

QString ModuleApiVersion(const QString& path)
{
    void* library = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        refuse(QStringLiteral("cannot load module %1: %2").arg(path, QString::fromLocal8Bit(dlerror())));
    auto version = reinterpret_cast<ApiVersionFn>(dlsym(library, "odrxGetAPIVersion"));
    if (!version) {
        dlclose(library);
        refuse(QStringLiteral("%1 is not a module: it does not export odrxGetAPIVersion").arg(path));
    }
    int major = 0, minor = 0, majorBuild = 0, minorBuild = 0;
    version(major, minor, majorBuild, minorBuild);
    // The four integers were already copied out by the call, so closing the library before
    // formatting uses nothing from its image.
    dlclose(library);
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(majorBuild).arg(minorBuild);
}

std::unique_ptr<LoadedModule> LoadedModule::load(const QString& path)
{
    // The image stays mapped after unloading: drawings still open keep objects the
    // module made (their class tables) and texts its literals hold, and they close
    // only after the module has left them.
    void* library = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library)
        refuse(QStringLiteral("cannot load module %1: %2").arg(path, QString::fromLocal8Bit(dlerror())));
    auto create = reinterpret_cast<OdRxCreateModuleObjectFn>(dlsym(library, "odrxCreateModuleObject"));
    auto version = dlsym(library, "odrxGetAPIVersion");
    if (!create || !version) {
        dlclose(library);
        refuse(QStringLiteral("%1 is not a module: it does not export odrxCreateModuleObject and odrxGetAPIVersion").arg(path));
    }
    // The creator receives a slot that already holds the library handle.
    void* instanceSlot = library;
    OdRxModule* module = create(&instanceSlot);
    if (!module) {
        dlclose(library);
        refuse(QStringLiteral("%1: odrxCreateModuleObject returned no module object").arg(path));
    }
    // The owner exists before InitModule runs, so if InitModule throws, unwinding runs the
    // destructor, which uninitialises, deletes and closes.
    std::unique_ptr<LoadedModule> loaded(new LoadedModule(path, library, module));
    module->InitModule();
    return loaded;
}

LoadedModule::LoadedModule(QString path, void* library, OdRxModule* module)
    : m_path(std::move(path)), m_library(library), m_module(module)
{
}

LoadedModule::~LoadedModule()
{
    // Both module calls run while the library is still open; dlclose must come last because the
    // module's code lives in that image.
    m_module->UninitModule();
    m_module->deleteModule();
    dlclose(m_library);
}

}  // namespace host
