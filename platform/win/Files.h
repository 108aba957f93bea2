#pragma once
// Files and folders with the outcomes of the system calls they stand for.
// Paths may use "\" or "/". Read-only means no write permission for the owner.
#include <QString>

namespace win {

bool FileExists(const QString& path);        // an existing file, not a folder
bool DirectoryExists(const QString& path);
bool IsReadOnly(const QString& path);        // exists and its owner may not write it
bool DeleteFile(const QString& path);        // false for folders and read-only files
bool MoveFile(const QString& from, const QString& to);  // false when the target exists
bool CreateDirectory(const QString& path);   // false when it exists or its parent is missing
bool RemoveDirectory(const QString& path);   // empty folders only
bool MoveToRecycleBin(const QString& path);  // the desktop trash

}  // namespace win
