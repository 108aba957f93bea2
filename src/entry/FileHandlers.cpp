// util_findfile_mask, util_find_dir, util_mkdir, util_rmdir, util_unlink and
// util_rename: find files by mask, list sub-folders, create and remove folders,
// delete and move files.
#include <QDir>

#include "platform/win/CodePage.h"
#include "platform/win/Files.h"
#include "platform/win/FindFile.h"
#include "platform/win/Folders.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "src/module/PathArguments.h"

namespace {

// Fails the call with the function's standard invalid-arguments message.
int invalidArguments(const QString& functionName)
{
    return HandlerArguments().fail(InvalidArgumentsMessage(functionName));
}

// T whatever the outcome: the scripts check the file system themselves afterwards.
int returnT()
{
    if (CFxFunctionServices* services = ActiveFunctionServices())
        services->returnT();
    return RTNORM;
}

}  // namespace

namespace vxfn {

int util_findfile_mask()
{
    QString mask;
    if (!GetPathArg(mask))
        return invalidArguments(QStringLiteral("util_findfile_mask"));
    QStringList names;
    // Entries that are directories are skipped, so only file names come back, in the order the
    // search yields them.
    for (win::FindFile find(mask); find.found(); find.next())
        if (!find.data().isDirectory())
            names << find.data().name;
    return ReturnStringList(names);
}

int util_find_dir()
{
    QString folder;
    if (!GetPathArg(folder))
        return invalidArguments(QStringLiteral("util_find_dir"));
    // The path is converted to native form before QDir checks it; a folder that does not exist
    // fails the call instead of returning an empty list.
    const QDir dir(win::ToNativePath(folder));
    if (!dir.exists())
        return HandlerArguments().fail(QStringLiteral("*Error*: Invalid Directory for util_find_dir\n"));
    // "." and ".." are listed too, as the scripts have always seen them.
    QStringList names;
    for (const QString& name : dir.entryList(QDir::AllDirs, QDir::Unsorted))
        names << win::ThroughAnsi(name);
    return ReturnStringList(names);
}

int util_mkdir()
{
    QString folder;
    if (!GetPathArg(folder))
        return invalidArguments(QStringLiteral("util_mkdir"));
    // Services are fetched before the folder is created; without them the folder is still made,
    // but no result is set.
    CFxFunctionServices* services = ActiveFunctionServices();
    const bool created = win::CreateDirectory(folder);
    if (services)
        created ? services->returnT() : services->returnNil();
    return RTNORM;
}

int util_rmdir()
{
    QString folder;
    if (!GetPathArg(folder))
        return invalidArguments(QStringLiteral("util_rmdir"));
    win::RemoveDirectory(folder);
    return returnT();
}

int util_unlink()
{
    QString file;
    if (!GetPathArg(file))
        return invalidArguments(QStringLiteral("util_unlink"));
    win::DeleteFile(file);
    return returnT();
}

int util_rename()
{
    QString from, to;
    // Both paths must parse; if either fails, invalid arguments are reported and nothing is moved.
    if (!GetTwoPathArgs(from, to))
        return invalidArguments(QStringLiteral("util_rename"));
    win::MoveFile(from, to);
    return returnT();
}

}  // namespace vxfn
