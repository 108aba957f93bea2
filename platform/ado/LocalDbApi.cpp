/*
 * Loads the LocalDB instance library on first use and forwards each API call to the matching
 * export. The library path is read from the registry, under the highest version subkey, and the
 * loaded handle is published once in an atomic global shared by all proxies. Each proxy keeps its
 * resolved function in its own static atomic slot, so the library is loaded and the symbol looked
 * up only until one call succeeds. Failures come back as HRESULTs: not installed when the registry
 * key is missing, otherwise Win32 codes in HRESULT form.
 */
#include "platform/ado/LocalDbApi.h"

#include "platform/win/Registry.h"

#include <atomic>
#include <dlfcn.h>

namespace ado {
namespace {

const QString kInstalledVersions =
    QStringLiteral("SOFTWARE\\Microsoft\\Microsoft SQL Server Local DB\\Installed Versions");
// Win32 codes reported when the library cannot be loaded or an export is missing.
constexpr long ERROR_MOD_NOT_FOUND = 126;
constexpr long ERROR_PROC_NOT_FOUND = 127;
// The registry path is cut to this many characters before it is loaded.
constexpr int kMaxPath = 260;

// Null until a load succeeds; this file closes only a losing duplicate, never the published
// handle.
std::atomic<void*> g_library{nullptr};

HRESULT hresultFromWin32(long error)
{
    // Wraps a Win32 code in the 0x8007 form; 126 becomes 0x8007007E.
    return static_cast<HRESULT>(0x80070000u | (static_cast<std::uint32_t>(error) & 0xFFFFu));
}

// One dot-separated piece: decimal digits only, at most 2147483647.
bool parsePart(const QString& text, qint64& number)
{
    // "15" parses; "", "1a" and any text over 10 characters fail before conversion, so toLongLong
    // cannot overflow, and "2147483648" fails the range check below.
    if (text.isEmpty() || text.size() > 10)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    number = text.toLongLong();
    return number <= 0x7FFFFFFF;
}

HRESULT loadInstanceLibrary()
{
    if (g_library.load())
        return 0;
    QStringList versions;
    const long listed = win::RegistrySubKeys(win::HKEY_LOCAL_MACHINE, kInstalledVersions, versions);
    // A missing key means LocalDB is not installed; other registry failures are returned as
    // wrapped codes.
    if (listed == win::ERROR_FILE_NOT_FOUND)
        return LOCALDB_ERROR_NOT_INSTALLED;
    if (listed != win::ERROR_SUCCESS)
        return hresultFromWin32(listed);
    const QString version = HighestLocalDbVersion(versions);
    // Subkeys that exist but none of which is a valid version name are reported as file not found.
    if (version.isEmpty())
        return hresultFromWin32(win::ERROR_FILE_NOT_FOUND);
    QString path;
    const long read = win::RegistryReadText(win::HKEY_LOCAL_MACHINE, kInstalledVersions + QLatin1Char('\\') + version,
                                            QStringLiteral("InstanceAPIPath"), path);
    if (read != win::ERROR_SUCCESS)
        return hresultFromWin32(read);
    path.truncate(kMaxPath);
    // RTLD_NOW resolves all symbols at load, so missing dependencies fail here, and RTLD_LOCAL
    // keeps the library's symbols out of global lookup.
    void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return hresultFromWin32(ERROR_MOD_NOT_FOUND);
    void* expected = nullptr;
    // Both threads may load the library; whichever stores first wins, and later calls all use the
    // stored handle.
    if (!g_library.compare_exchange_strong(expected, handle))
        dlclose(handle);   // another thread published first; use its handle
    return 0;
}

// Calls the export through the proxy's own slot, resolving it on first use.
template <typename Function, typename... Arguments>
HRESULT callExport(std::atomic<Function>& slot, const char* name, Arguments... arguments)
{
    Function function = slot.load();
    // On a load or lookup failure the slot stays null, so the next call tries again; threads
    // racing here store the same address.
    if (!function) {
        if (const HRESULT loaded = loadInstanceLibrary())
            return loaded;
        void* symbol = dlsym(g_library.load(), name);
        if (!symbol)
            return hresultFromWin32(ERROR_PROC_NOT_FOUND);
        function = reinterpret_cast<Function>(symbol);
        slot.store(function);
    }
    // The arguments pass through unchanged, by value as the proxy received them.
    return function(arguments...);
}

}  // namespace

QString HighestLocalDbVersion(const QStringList& names)
{
    QString best;
    qint64 bestMajor = -1, bestMinor = -1;
    for (const QString& name : names) {
        const QStringList parts = name.split(QLatin1Char('.'));
        qint64 major = 0, minor = 0;
        // "13.0" gives 13 and 0, "15" gives 15 and 0; "1.2.3", "v13" and "13." are skipped.
        if (parts.size() > 2 || !parsePart(parts.at(0), major) || (parts.size() == 2 && !parsePart(parts.at(1), minor)))
            continue;
        // Only a strictly higher pair replaces the best, so of "13" and "13.0" the one listed
        // first wins.
        if (major > bestMajor || (major == bestMajor && minor > bestMinor)) {
            best = name;
            bestMajor = major;
            bestMinor = minor;
        }
    }
    return best;
}

HRESULT LocalDBCreateInstance(PCWSTR version, PCWSTR instanceName, DWORD flags)
{
    // The slot type comes from this function's own declaration, so the resolved export is called
    // with exactly the proxy's signature.
    static std::atomic<decltype(&LocalDBCreateInstance)> slot{nullptr};
    return callExport(slot, "LocalDBCreateInstance", version, instanceName, flags);
}

HRESULT LocalDBStartInstance(PCWSTR instanceName, DWORD flags, LPWSTR sqlConnection, LPDWORD sqlConnectionLength)
{
    static std::atomic<decltype(&LocalDBStartInstance)> slot{nullptr};
    return callExport(slot, "LocalDBStartInstance", instanceName, flags, sqlConnection, sqlConnectionLength);
}

HRESULT LocalDBStopInstance(PCWSTR instanceName, DWORD flags, ULONG timeout)
{
    static std::atomic<decltype(&LocalDBStopInstance)> slot{nullptr};
    return callExport(slot, "LocalDBStopInstance", instanceName, flags, timeout);
}

HRESULT LocalDBDeleteInstance(PCWSTR instanceName, DWORD flags)
{
    static std::atomic<decltype(&LocalDBDeleteInstance)> slot{nullptr};
    return callExport(slot, "LocalDBDeleteInstance", instanceName, flags);
}

HRESULT LocalDBFormatMessage(HRESULT localDbResult, DWORD flags, DWORD languageId, LPWSTR message, LPDWORD messageLength)
{
    static std::atomic<decltype(&LocalDBFormatMessage)> slot{nullptr};
    return callExport(slot, "LocalDBFormatMessage", localDbResult, flags, languageId, message, messageLength);
}

HRESULT LocalDBGetInstances(TLocalDBInstanceName* instanceNames, LPDWORD numberOfInstances)
{
    static std::atomic<decltype(&LocalDBGetInstances)> slot{nullptr};
    return callExport(slot, "LocalDBGetInstances", instanceNames, numberOfInstances);
}

HRESULT LocalDBGetInstanceInfo(PCWSTR instanceName, LocalDBInstanceInfo* info, DWORD infoSize)
{
    static std::atomic<decltype(&LocalDBGetInstanceInfo)> slot{nullptr};
    return callExport(slot, "LocalDBGetInstanceInfo", instanceName, info, infoSize);
}

HRESULT LocalDBStartTracing()
{
    static std::atomic<decltype(&LocalDBStartTracing)> slot{nullptr};
    return callExport(slot, "LocalDBStartTracing");
}

HRESULT LocalDBStopTracing()
{
    static std::atomic<decltype(&LocalDBStopTracing)> slot{nullptr};
    return callExport(slot, "LocalDBStopTracing");
}

HRESULT LocalDBShareInstance(PSID ownerSid, PCWSTR instancePrivateName, PCWSTR instanceSharedName, DWORD flags)
{
    static std::atomic<decltype(&LocalDBShareInstance)> slot{nullptr};
    return callExport(slot, "LocalDBShareInstance", ownerSid, instancePrivateName, instanceSharedName, flags);
}

HRESULT LocalDBGetVersions(TLocalDBVersion* versions, LPDWORD numberOfVersions)
{
    static std::atomic<decltype(&LocalDBGetVersions)> slot{nullptr};
    return callExport(slot, "LocalDBGetVersions", versions, numberOfVersions);
}

HRESULT LocalDBUnshareInstance(PCWSTR instanceSharedName, DWORD flags)
{
    static std::atomic<decltype(&LocalDBUnshareInstance)> slot{nullptr};
    return callExport(slot, "LocalDBUnshareInstance", instanceSharedName, flags);
}

HRESULT LocalDBGetVersionInfo(PCWSTR versionName, LocalDBVersionInfo* versionInfo, DWORD versionInfoSize)
{
    static std::atomic<decltype(&LocalDBGetVersionInfo)> slot{nullptr};
    return callExport(slot, "LocalDBGetVersionInfo", versionName, versionInfo, versionInfoSize);
}

}  // namespace ado
