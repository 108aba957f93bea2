/*
 * Resolves well-known folders from environment variables with fixed defaults, the running
 * executable through /proc/self/exe, and a loaded library's file through dladdr.
 */
#include "platform/win/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>

namespace win {

namespace {

// Without $PROGRAMDATA the machine-wide data live here (the installation creates it).
constexpr char kFallbackCommonAppData[] = "/var/lib/ProgramData";

QString withoutTrailingSeparator(QString folder)
{
    // Keeps at least one character, so "/tmp//" becomes "/tmp" while "/" stays "/".
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

}  // namespace

QString ToNativePath(const QString& path)
{
    QString native = path;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return native;
}

QString CommonAppDataFolder()
{
    const QString folder = qEnvironmentVariable("PROGRAMDATA");
    // Unlike TempFolder, a value from the environment is returned as given, trailing separators
    // included.
    return folder.isEmpty() ? QString::fromLatin1(kFallbackCommonAppData) : folder;
}

QString TempFolder()
{
    const QString folder = qEnvironmentVariable("TMPDIR");
    return withoutTrailingSeparator(folder.isEmpty() ? QStringLiteral("/tmp") : folder);
}

QString HostProgramFolder()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

QString ModuleFileName(const void* addressInModule)
{
    Dl_info info{};
    // An address in no loaded object, or one without a file name, gives an empty path.
    if (!dladdr(addressInModule, &info) || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

}  // namespace win
