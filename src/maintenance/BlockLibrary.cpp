/*
 * Finds block drawings in the network library that nothing in the database uses and moves them to
 * the recycle bin. CleanupPass gathers three things: the used block names from the database tables
 * and the templates, the library standards, and the library's drawing files. It then widens the
 * used names with the blocks that each used drawing names inside it, before moving the rest.
 * CleanBlockLibrary repeats passes and merges their outcomes, and CleanupReport turns the merged
 * outcome into the text shown to the user. A failure to read the database or a used drawing stops
 * a pass before it moves anything.
 */
#include "src/maintenance/BlockLibrary.h"

#include "platform/ado/ComError.h"
#include "platform/host/FxDatabase.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/win/Files.h"
#include "platform/win/FindFile.h"
#include "platform/win/Folders.h"
#include "src/db/DBConnection.h"
#include "src/db/Query.h"
#include "src/module/Convention.h"
#include "src/module/Log.h"
#include "src/settings/Messages.h"

#include <QHash>

namespace vx {

namespace {

const QString kDwgExtension = QStringLiteral(".dwg");
// A file whose block name starts with this prefix is kept when the rest of its name is in use.
const QString kKeepPrefix = QStringLiteral("Z_VX_");
const QString kBlockFolder = QStringLiteral("BLOCOS");

enum CleanupMessage {
    kMovedCount = 39,
    kNoneFound = 40,
    kUnreadableUsedDrawings = 280,
    kMovesFailed = 281,
    kDatabaseUnreadable = 282,
};

// Adds a backslash only when folder does not already end in a separator, so "X\" and "X" both give
// "X\name".
QString inFolder(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('\\') + name;
}

// The values of a one-column query; none when it fails, so that no caller takes
// a failed query for an empty table.
std::optional<QStringList> queryColumn(const QString& sql)
{
    // A null recordset counts as a failed query.
    const RecordsetPtr recordset = CDBConnection::Instance().Query(sql);
    if (!recordset)
        return std::nullopt;
    QStringList values;
    try {
        // Reads field 0 row by row until the end, or until the recordset is no longer open. A COM
        // error midway discards the rows read so far.
        while (recordset->State() == ado::adStateOpen && !recordset->IsEOF()) {
            values << ReadFieldText(recordset, 0);
            recordset->MoveNext();
        }
    } catch (const ado::ComError& error) {
        WriteLog(QStringLiteral("vxlimpabanco: ") + sql + QStringLiteral(": ") + error.Description());
        return std::nullopt;
    }
    return values;
}

// Values are added through EnterUsedName, so they are trimmed, upper-cased and kept once.
bool enterColumn(QStringList& names, const QString& sql)
{
    const std::optional<QStringList> values = queryColumn(sql);
    if (!values)
        return false;
    for (const QString& value : *values)
        EnterUsedName(names, value);
    return true;
}

// Templates name block columns of BDUSER: each is loaded by the add-in's code,
// which then names its column in "*NOME_CAMPO_GRX*". False when a query failed.
bool enterTemplateNames(QStringList& names)
{
    const QString folder = GetVariableText(QStringLiteral("*DIR_VXCFG_TEMPL*"));
    // No template folder means there are no templates to read, which is not a failure.
    if (folder.isEmpty())
        return true;
    // Read-only templates are read all the same: their blocks are in use too.
    for (win::FindFile find(inFolder(folder, QStringLiteral("*.GRX"))); find.found(); find.next()) {
        if (find.data().isDirectory())
            continue;
        // The template is loaded first because the column name is read from the variable it leaves
        // behind.
        InvokeFunctionVoid(QStringLiteral("VXCarregaTemplate"), {inFolder(folder, find.data().name)});
        const QString field = GetVariableText(QStringLiteral("*NOME_CAMPO_GRX*")).trimmed();
        if (field.isEmpty())
            continue;
        // The field name is spliced into the SQL text, so only a plain identifier is let through;
        // anything else is logged and skipped.
        if (!IsPlainIdentifier(field)) {
            WriteLog(QStringLiteral("vxlimpabanco: template field is not a column name: ") + field);
            continue;
        }
        // Selects the column's non-null, non-empty values. A failed query ends the whole search
        // with false.
        if (!enterColumn(names, QStringLiteral("SELECT ") + field + QStringLiteral(" FROM BDUSER WHERE NOT ") + field
                                    + QStringLiteral(" IS NULL AND NOT ") + field + QStringLiteral(" = ''")))
            return false;
    }
    return true;
}

// The subfolders of parent whose name is name, whatever its case.
QStringList subfoldersNamed(const QString& parent, const QString& name)
{
    QStringList folders;
    for (win::FindFile find(inFolder(parent, QStringLiteral("*"))); find.found(); find.next()) {
        const win::FindData& entry = find.data();
        // Compared without case, so a standard "abc" finds a folder "ABC"; every match is
        // returned.
        if (entry.isDirectory() && entry.name != QLatin1String(".") && entry.name != QLatin1String("..")
            && entry.name.compare(name, Qt::CaseInsensitive) == 0)
            folders << inFolder(parent, entry.name);
    }
    return folders;
}

// The block a library file stands for: its name without ".dwg", upper-cased
// as the used names are.
QString blockNameOf(const QString& fileName)
{
    QString name = fileName;
    // For example, "Pump.DWG" gives "PUMP"; a name without the extension is only upper-cased.
    if (name.endsWith(kDwgExtension, Qt::CaseInsensitive))
        name.chop(kDwgExtension.size());
    return name.toUpper();
}

// Nested block names in one block drawing; none when it cannot be read.
std::optional<QStringList> nestedNames(const QString& path)
{
    QStringList found;
    try {
        const std::unique_ptr<OdDbDatabase> drawing = CFxDatabase::LoadFile(win::ToNativePath(path));
        const auto modelSpace = drawing->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
        // Only attribute definitions in model space are read; other entities are skipped.
        for (const OdDbObjectId& id : modelSpace->entityIds()) {
            const auto definition = id.openObject().cast<OdDbAttributeDefinition>();
            if (!definition)
                continue;
            const QString& tag = definition->tag();
            // A definition names a nested block when its tag starts with BLOCK or BLOCO in any
            // case and its text is not empty. The text is kept as written; EnterUsedName
            // normalises it later.
            if ((tag.startsWith(QLatin1String("BLOCK"), Qt::CaseInsensitive)
                 || tag.startsWith(QLatin1String("BLOCO"), Qt::CaseInsensitive))
                && !definition->textString().isEmpty())
                found << definition->textString();
        }
    } catch (const std::exception& error) {
        // Any failure to load or read the drawing makes it unreadable rather than empty, so its
        // nested blocks are not taken as none.
        WriteLog(QStringLiteral("vxlimpabanco: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    return found;
}

}  // namespace

QString BlockLibraryRoot()
{
    const QString network = GetVariableText(QStringLiteral("*DIRETORIO_REDE*"));
    // Without the network folder there is no library (never the current folder's).
    return network.isEmpty() ? QString() : network + QStringLiteral("DADOS\\");
}

void EnterUsedName(QStringList& names, const QString& value)
{
    // Fixed-width text columns come back padded with blanks on some servers.
    const QString name = value.trimmed().toUpper();
    // Empty values and names already present are ignored, so the list never holds a duplicate. "
    // ABC " and "abc" both enter "ABC", once.
    if (!name.isEmpty() && !names.contains(name))
        names << name;
}

std::optional<QStringList> UsedBlockNames()
{
    QStringList names;
    // Five columns, read in order. Any failed query makes the result empty, so a partial list is
    // never taken for the full set of used names.
    for (const char* sql : {"SELECT VX_DWG FROM BDVX", "SELECT VX_DWG_2D FROM BDVX", "SELECT VX_DWG_3D FROM BDVX",
                            "SELECT VX_DWG_UN FROM BDVX", "SELECT BLK_BLOCO FROM BDBLOCOS"})
        if (!enterColumn(names, QString::fromLatin1(sql)))
            return std::nullopt;
    if (!enterTemplateNames(names))
        return std::nullopt;
    return names;
}

std::optional<QStringList> LibraryStandards()
{
    QStringList standards;
    for (const char* sql : {"SELECT VX_KEY_NOR FROM BDVX", "SELECT BLK_NORMA FROM BDBLOCOS"}) {
        const std::optional<QStringList> values = queryColumn(QString::fromLatin1(sql));
        if (!values)
            return std::nullopt;
        for (const QString& value : *values) {
            const QString standard = value.trimmed();
            // Trimmed and kept once regardless of case, in the spelling first met; folder matching
            // ignores case anyway.
            if (!standard.isEmpty() && !standards.contains(standard, Qt::CaseInsensitive))
                standards << standard;
        }
    }
    return standards;
}

QList<LibraryFile> LibraryFiles(const QString& root, const QStringList& standards)
{
    QList<LibraryFile> files;
    // An empty root, as when the network folder is unset, gives no files.
    if (root.isEmpty())
        return files;
    // Folders are found by listing, never by a path made of the database's text,
    // so no value can lead the walk (and the moves) outside the library.
    for (const QString& standard : standards)
        for (const QString& standardFolder : subfoldersNamed(root, standard))
            for (const QString& blocks : subfoldersNamed(standardFolder, kBlockFolder))
                for (win::FindFile find(inFolder(blocks, QStringLiteral("*") + kDwgExtension)); find.found(); find.next())
                    if (!find.data().isDirectory())
                        files.append({blocks, find.data().name, find.data().isReadOnly()});
    // The layout read is root\standard\BLOCOS\*.dwg. A file is listed once for each folder it is
    // found in, each time with its read-only flag.
    return files;
}

QStringList AddNestedBlockNames(const QList<LibraryFile>& files, QStringList& used)
{
    // Several files may stand for one block, one per standard folder, so each name maps to a list.
    // The pointers stay valid because files is not changed here.
    QHash<QString, QList<const LibraryFile*>> filesByBlock;
    for (const LibraryFile& file : files)
        filesByBlock[blockNameOf(file.name)].append(&file);
    QStringList unreadable;
    for (int i = 0; i < used.size(); ++i) {   // names entered on the way are visited too
        // Growing used while indexing it gives the closure: a block named inside a used drawing is
        // itself visited. EnterUsedName's duplicate check ends the loop, since each name is
        // entered only once.
        const QList<const LibraryFile*> drawings = filesByBlock.value(used[i]);
        for (const LibraryFile* drawing : drawings) {
            const QString path = drawing->path();
            const std::optional<QStringList> nested = nestedNames(path);
            if (!nested) {
                // Each unreadable path is listed once, even if it is visited again.
                if (!unreadable.contains(path))
                    unreadable << path;
                continue;
            }
            for (const QString& name : *nested)
                EnterUsedName(used, name);
        }
    }
    return unreadable;
}

bool IsUsedLibraryFile(const QString& fileName, const QStringList& used)
{
    // For example, with "PUMP" used, both "pump.dwg" and "Z_VX_Pump.dwg" are kept; the prefix is
    // compared after upper-casing.
    const QString name = blockNameOf(fileName);
    if (used.contains(name))
        return true;
    return name.startsWith(kKeepPrefix) && used.contains(name.mid(kKeepPrefix.size()));
}

LibraryCleanup CleanupPass()
{
    LibraryCleanup outcome;
    std::optional<QStringList> used = UsedBlockNames();
    // The standards are only queried when the used names were read.
    const std::optional<QStringList> standards = used ? LibraryStandards() : std::nullopt;
    if (!used || !standards) {
        outcome.databaseFailed = true;
        return outcome;
    }
    const QList<LibraryFile> files = LibraryFiles(BlockLibraryRoot(), *standards);
    // A drawing that cannot be read may name any of the others.
    outcome.unreadable = AddNestedBlockNames(files, *used);
    // Nothing is moved while any used drawing was unreadable, or when no name is in use at all,
    // since an empty set would make every file look unused.
    if (!outcome.unreadable.isEmpty() || used->isEmpty())
        return outcome;
    for (const LibraryFile& file : files) {
        // Read-only files are never moved.
        if (file.readOnly || IsUsedLibraryFile(file.name, *used))
            continue;
        // Only a successful move is counted; a failed one is logged and listed.
        if (win::MoveToRecycleBin(file.path())) {
            ++outcome.moved;
        } else {
            WriteLog(QStringLiteral("vxlimpabanco: cannot move to the recycle bin: ") + file.path());
            outcome.notMoved << file.path();
        }
    }
    return outcome;
}

LibraryCleanup CleanBlockLibrary()
{
    LibraryCleanup total;
    for (;;) {
        const LibraryCleanup pass = CleanupPass();
        // The failure flag and the unreadable list are those of the last pass. Moves add up, and
        // failed paths are merged once each.
        total.databaseFailed = pass.databaseFailed;
        total.unreadable = pass.unreadable;
        total.moved += pass.moved;
        for (const QString& path : pass.notMoved)
            if (!total.notMoved.contains(path))
                total.notMoved << path;
        // A drawing that cannot be moved is not counted, so it does not make the passes go on for ever.
        if (pass.moved == 0)
            return total;
    }
}

QString CleanupReport(const LibraryCleanup& cleanup)
{
    // Each listed paragraph is the message followed by one path per line.
    const auto listed = [](int message, const QStringList& paths) {
        return UtilMessage(message) + QLatin1Char('\n') + paths.join(QLatin1Char('\n'));
    };
    QStringList paragraphs;
    // Paragraphs follow in a fixed order: database failure, unreadable drawings, moved count,
    // failed moves.
    if (cleanup.databaseFailed)
        paragraphs << UtilMessage(kDatabaseUnreadable);
    if (!cleanup.unreadable.isEmpty())
        paragraphs << listed(kUnreadableUsedDrawings, cleanup.unreadable);
    if (cleanup.moved > 0)
        paragraphs << UtilMessage(kMovedCount).replace(QLatin1String("%d"), QString::number(cleanup.moved));
    if (!cleanup.notMoved.isEmpty())
        paragraphs << listed(kMovesFailed, cleanup.notMoved);
    // The none-found message appears only when no other paragraph was made.
    if (paragraphs.isEmpty())
        paragraphs << UtilMessage(kNoneFound);
    // Paragraphs are separated by a blank line.
    return paragraphs.join(QStringLiteral("\n\n"));
}

}  // namespace vx
