/*
 * Fills a FileStamp from stat. An empty or unusable path, or a stat failure, gives the default
 * stamp that does not exist.
 */
#include "platform/host/FileStamp.h"

#include <QFile>
#include <sys/stat.h>

#include "platform/win/Folders.h"
#include "platform/win/UsablePath.h"

namespace host {

FileStamp FileStamp::Of(const QString& path)
{
    FileStamp stamp;
    struct stat status {};
    if (path.isEmpty() || !win::IsUsablePath(path)
        || stat(QFile::encodeName(win::ToNativePath(path)).constData(), &status) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = int64_t(status.st_size);
    // For example, 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = int64_t(status.st_mtim.tv_sec) * 1000000000 + int64_t(status.st_mtim.tv_nsec);
    return stamp;
}

}  // namespace host
