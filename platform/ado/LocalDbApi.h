#pragma once
// Proxies of the LocalDB instance API. The first call loads the instance library
// named by the highest version registered under
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Microsoft SQL Server Local DB\Installed Versions
// (value "InstanceAPIPath"); each proxy resolves its export once. Without that
// key every proxy answers LOCALDB_ERROR_NOT_INSTALLED.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace ado {

using HRESULT = std::int32_t;
using DWORD = std::uint32_t;
using ULONG = std::uint32_t;
using BOOL = std::int32_t;
using WCHAR = char16_t;             // the library's texts are UTF-16
using PCWSTR = const WCHAR*;
using LPWSTR = WCHAR*;
using LPDWORD = DWORD*;
using PSID = void*;

constexpr HRESULT LOCALDB_ERROR_NOT_INSTALLED = static_cast<HRESULT>(0x89C50116u);

constexpr int MAX_LOCALDB_INSTANCE_NAME_LENGTH = 128;
constexpr int MAX_LOCALDB_VERSION_LENGTH = 43;
using TLocalDBInstanceName = WCHAR[MAX_LOCALDB_INSTANCE_NAME_LENGTH + 1];
using TLocalDBVersion = WCHAR[MAX_LOCALDB_VERSION_LENGTH + 1];
struct LocalDBInstanceInfo;   // laid out by the library; passed through untouched
struct LocalDBVersionInfo;

HRESULT LocalDBCreateInstance(PCWSTR version, PCWSTR instanceName, DWORD flags);
HRESULT LocalDBStartInstance(PCWSTR instanceName, DWORD flags, LPWSTR sqlConnection, LPDWORD sqlConnectionLength);
HRESULT LocalDBStopInstance(PCWSTR instanceName, DWORD flags, ULONG timeout);
HRESULT LocalDBDeleteInstance(PCWSTR instanceName, DWORD flags);
HRESULT LocalDBFormatMessage(HRESULT localDbResult, DWORD flags, DWORD languageId, LPWSTR message, LPDWORD messageLength);
HRESULT LocalDBGetInstances(TLocalDBInstanceName* instanceNames, LPDWORD numberOfInstances);
HRESULT LocalDBGetInstanceInfo(PCWSTR instanceName, LocalDBInstanceInfo* info, DWORD infoSize);
HRESULT LocalDBStartTracing();
HRESULT LocalDBStopTracing();
HRESULT LocalDBShareInstance(PSID ownerSid, PCWSTR instancePrivateName, PCWSTR instanceSharedName, DWORD flags);
HRESULT LocalDBGetVersions(TLocalDBVersion* versions, LPDWORD numberOfVersions);
HRESULT LocalDBUnshareInstance(PCWSTR instanceSharedName, DWORD flags);
HRESULT LocalDBGetVersionInfo(PCWSTR versionName, LocalDBVersionInfo* versionInfo, DWORD versionInfoSize);

// The registry subkey name chosen among names: the highest "major" or
// "major.minor" (each at most 2147483647); empty when none qualifies.
QString HighestLocalDbVersion(const QStringList& names);

}  // namespace ado
