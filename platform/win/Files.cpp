#include "platform/win/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/win/Folders.h"

namespace win {

bool FileExists(const QString& path)
{
    const QFileInfo info(ToNativePath(path));
    return info.exists() && !info.isDir();
}

bool DirectoryExists(const QString& path)
{
    return QFileInfo(ToNativePath(path)).isDir();
}

bool IsReadOnly(const QString& path)
{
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
    const QString source = ToNativePath(from);
    const QString target = ToNativePath(to);
    if (!QFileInfo::exists(source) || QFileInfo::exists(target))
        return false;
    return QDir().rename(source, target);
}

bool CreateDirectory(const QString& path)
{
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
    return QFile::moveToTrash(ToNativePath(path));
}

}  // namespace win
