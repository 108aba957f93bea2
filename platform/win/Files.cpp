#include "platform/win/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/win/Folders.h"
#include "platform/win/UsablePath.h"

namespace win {

bool FileExists(const QString& path)
{
    if (!IsUsablePath(path))
        return false;
    const QFileInfo info(ToNativePath(path));
    return info.exists() && !info.isDir();
}

bool DirectoryExists(const QString& path)
{
    return IsUsablePath(path) && QFileInfo(ToNativePath(path)).isDir();
}

bool IsReadOnly(const QString& path)
{
    if (!IsUsablePath(path))
        return false;
    const QFileInfo info(ToNativePath(path));
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool DeleteFile(const QString& path)
{
    if (!FileExists(path) || IsReadOnly(path))
        return false;
    return QFile::remove(ToNativePath(path));
}

bool MoveFile(const QString& from, const QString& to)
{
    if (!IsUsablePath(from) || !IsUsablePath(to))
        return false;
    const QString source = ToNativePath(from);
    const QString target = ToNativePath(to);
    if (!QFileInfo::exists(source) || QFileInfo::exists(target))
        return false;
    return QDir().rename(source, target);
}

bool CreateDirectory(const QString& path)
{
    if (!IsUsablePath(path))
        return false;
    const QString native = ToNativePath(path);
    if (QFileInfo::exists(native))
        return false;
    return QDir().mkdir(native);
}

bool RemoveDirectory(const QString& path)
{
    if (!DirectoryExists(path))
        return false;
    return QDir().rmdir(ToNativePath(path));
}

bool MoveToRecycleBin(const QString& path)
{
    // Qt makes the user's trash inside the data folder but not the data folder
    // itself; without it, it moves the file to "files/" under the current folder
    // and reports success. So the data folder is made first, and a move that did
    // not land in a trash is undone and reported as a failure.
    if (!IsUsablePath(path))
        return false;
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    const QString native = ToNativePath(path);
    QString inTrash;
    if (!QFile::moveToTrash(native, &inTrash))
        return false;
    if (QDir::isAbsolutePath(inTrash))
        return true;
    const QFileInfo moved(inTrash);
    QFile::rename(inTrash, native);
    QFile::remove(moved.dir().filePath(QStringLiteral("../info/") + moved.fileName() + QStringLiteral(".trashinfo")));
    return false;
}

}  // namespace win
