#pragma once
// The system registry, kept in a text file in the form of a registry export:
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Some Key\Sub]
//   "Name"="text"
//   "Count"=dword:0000002a
//
// The file is $VX_REGISTRY; without it the registry is empty. Key paths and value
// names match ignoring case. Results are system error codes (0 success).
#include <QString>
#include <QStringList>
#include <cstdint>

namespace win {

enum RegistryRoot { HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER };

enum RegistryError : long {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_INVALID_DATA = 13,
};

enum RegistryValueType { REG_SZ = 1, REG_DWORD = 4 };

struct RegistryValue {
    RegistryValueType type = REG_SZ;
    QString text;          // REG_SZ
    std::uint32_t number = 0;  // REG_DWORD
};

QString RegistryFilePath();   // $VX_REGISTRY, empty when unset

// Names of the direct subkeys of a key, in file order. ERROR_FILE_NOT_FOUND when the key is absent.
long RegistrySubKeys(RegistryRoot root, const QString& key, QStringList& names);
bool RegistryKeyExists(RegistryRoot root, const QString& key);
long RegistryReadValue(RegistryRoot root, const QString& key, const QString& name, RegistryValue& value);
// Reads a REG_SZ value; ERROR_INVALID_DATA when the value has another type.
long RegistryReadText(RegistryRoot root, const QString& key, const QString& name, QString& text);

}  // namespace win
