#pragma once
// Well-known folders and paths. The module builds paths with "\"; every
// file-system call of this library turns "\" into "/" at the boundary.
#include <QString>

namespace win {

QString ToNativePath(const QString& path);     // "\" -> "/"
QString CommonAppDataFolder();                 // $PROGRAMDATA, else a fixed system folder
QString TempFolder();                          // $TMPDIR, else /tmp (no trailing separator)
QString HostProgramFolder();                   // folder of the running executable
QString ModuleFileName(const void* addressInModule);  // full path of the library holding the address

}  // namespace win
