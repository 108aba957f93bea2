/*
 * Collects drawing paths under a folder in three orders, decides which drawings a batch must skip,
 * and rewrites drawings in memory. Each rewritten drawing is loaded, changed and saved over its
 * own file in kBatchSaveVersion. The walks only build path lists. A caller passes each path to
 * SkipReadOnlyDrawing first, then to RewriteDrawing or FixDrawingBlocks, and each of those loads
 * its own copy of the drawing. SetArialFonts is one change a caller can hand to RewriteDrawing.
 */
#include "src/maintenance/BatchMaintenance.h"

#include "platform/host/DrawingCommands.h"
#include "platform/host/FxDatabase.h"
#include "platform/host/View.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbTextStyleTableRecord.h"
#include "platform/oda/OdDwgFile.h"
#include "platform/win/Files.h"
#include "platform/win/FindFile.h"
#include "platform/win/Folders.h"
#include "src/module/Convention.h"
#include "src/settings/Messages.h"

#include <QVariantList>
#include <stdexcept>

namespace vx {

const QString kBatchSaveVersion = QStringLiteral("AC1032");

namespace {

// Every walk joins with a backslash, even for a folder given with forward slashes, so "/lib/"
// yields paths like "/lib\a.dwg".
const QString kSeparator = QStringLiteral("\\");
constexpr int kReadOnlyDrawingMessage = 284;

// "C:\lib\" and "/lib/" walk as "C:\lib" and "/lib", so paths hold one separator.
QString withoutTrailingSeparator(QString folder)
{
    // Loops so that any run of separators goes: "C:\lib\\/" becomes "C:\lib". A folder made only
    // of separators becomes empty, which each walk treats as nothing to walk.
    while (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

bool isDotEntry(const QString& name)
{
    return name == QLatin1String(".") || name == QLatin1String("..");
}

// Depth first over one listing of "*": a subfolder is walked as soon as it is met, so its drawings
// sit among the folder's own entries in the order the listing returns them.
void treeWalk(const QString& folder, QStringList& drawings)
{
    for (win::FindFile find(folder + kSeparator + QStringLiteral("*")); find.found(); find.next()) {
        const win::FindData& entry = find.data();
        // The "." and ".." entries must be skipped, or the walk would recurse into the folder
        // itself or into its parent.
        if (isDotEntry(entry.name))
            continue;
        if (entry.isDirectory()) {
            // Links to folders are not entered, which also keeps a link back up the tree from
            // looping.
            if (!entry.isLink())
                treeWalk(folder + kSeparator + entry.name, drawings);
        } else if (entry.name.endsWith(QLatin1String(".dwg")))
            drawings << folder + kSeparator + entry.name;
    }
}

// Two listings per folder: first its "*.dwg" files, then its subfolders. A folder's own drawings
// therefore always come before any drawing of its subfolders. No name check is made beyond the
// pattern.
void listingWalk(const QString& folder, QStringList& drawings)
{
    for (win::FindFile find(folder + kSeparator + QStringLiteral("*.dwg")); find.found(); find.next())
        if (!find.data().isDirectory())
            drawings << folder + kSeparator + find.data().name;
    for (win::FindFile find(folder + kSeparator + QStringLiteral("*")); find.found(); find.next())
        if (find.data().isDirectory() && !find.data().isLink() && !isDotEntry(find.data().name))
            listingWalk(folder + kSeparator + find.data().name, drawings);
}

}  // namespace

QStringList FlatDrawingWalk(const QString& folder)
{
    QStringList drawings;
    const QString root = withoutTrailingSeparator(folder);
    if (root.isEmpty())
        return drawings;
    // The pattern narrows the listing. The lower-cased name check then keeps only names that
    // really end in ".dwg", whatever their case, and folders are dropped.
    for (win::FindFile find(root + kSeparator + QStringLiteral("*.dwg")); find.found(); find.next()) {
        const win::FindData& entry = find.data();
        if (!entry.isDirectory() && entry.name.toLower().endsWith(QLatin1String(".dwg")))
            drawings << root + kSeparator + entry.name;
    }
    return drawings;
}

QStringList TreeDrawingWalk(const QString& folder)
{
    QStringList drawings;
    if (const QString root = withoutTrailingSeparator(folder); !root.isEmpty())
        treeWalk(root, drawings);
    return drawings;
}

QStringList ListingDrawingWalk(const QString& folder)
{
    QStringList drawings;
    if (const QString root = withoutTrailingSeparator(folder); !root.isEmpty())
        listingWalk(root, drawings);
    return drawings;
}

bool SkipReadOnlyDrawing(const QString& path)
{
    // A DWG is known by its first bytes, before the costly read that its save
    // would refuse anyway; a tree holding one goes on past it.
    const QString file = win::ToNativePath(path);
    // False only when the file is both writable and not a DWG; either condition alone skips it.
    if (!win::IsReadOnly(file) && !odIsDwgFile(file))
        return false;
    // The "%s" in message 284 is replaced by the native path.
    PrintText(QStringLiteral("\n") + UtilMessage(kReadOnlyDrawingMessage).replace(QLatin1String("%s"), file));
    return true;
}

void RewriteDrawing(const QString& path, const std::function<void(OdDbDatabase&)>& change)
{
    const QString file = win::ToNativePath(path);
    // Loading throws before anything is written, so a drawing that cannot be read is left
    // untouched.
    const std::unique_ptr<OdDbDatabase> database = CFxDatabase::LoadFile(file);
    if (change)
        change(*database);
    // Always saved in kBatchSaveVersion, whatever version the drawing was read in.
    CFxFileData::Create(file, CFxFileData::DrawingFile, kBatchSaveVersion)->save(*database);
}

void SetArialFonts(OdDbDatabase& database)
{
    const auto styles = database.getTextStyleTableId().openObjectAs<OdDbSymbolTable>();
    // Every record of the text style table is opened for write and changed; none is filtered out.
    for (const OdDbObjectId& id : styles->recordIds()) {
        const auto style = id.openObjectAs<OdDbTextStyleTableRecord>(OdDb::kForWrite);
        style->setFont(QStringLiteral("Arial"), false, false, 0, 0);
    }
}

void FixDrawingBlocks(const QString& path)
{
    const QString file = win::ToNativePath(path);
    const std::unique_ptr<OdDbDatabase> database = CFxDatabase::LoadFile(file);
    // Declared right after loading so that host::ForgetView runs on every exit, including a thrown
    // command failure.
    struct ViewRelease {
        const OdDbDatabase& database;
        ~ViewRelease() { host::ForgetView(database); }
    } viewRelease{*database};
    host::ZoomExtents(*database);
    // The system variables are set on the host's current database, not on the loaded drawing.
    // CMDECHO 0 keeps the commands from echoing their prompts.
    if (OdDbDatabase* working = CurrentDatabase()) {
        working->setSysVar(QStringLiteral("THUMBSIZE"), 2);
        working->setSysVar(QStringLiteral("CMDECHO"), 0);
    }
    const struct {
        const char* name;
        QVariantList inputs;
    } commands[] = {
        {"-purge", {QStringLiteral("_ALL"), QStringLiteral("*"), QStringLiteral("_NO")}},
        {"_audit", {QStringLiteral("_YES")}},
    };
    // The commands run in order, purge then audit, each fed its answers as inputs. The first that
    // does not return RTNORM throws, so the drawing is not saved.
    for (const auto& command : commands)
        if (host::RunCommandOnDrawing(*database, file, QString::fromLatin1(command.name), command.inputs) != RTNORM)
            throw std::runtime_error(QStringLiteral("%1: %2 failed").arg(path, QString::fromLatin1(command.name)).toStdString());
    CFxFileData::Create(file, CFxFileData::DrawingFile, kBatchSaveVersion)->save(*database);
}

}  // namespace vx
