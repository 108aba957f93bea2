#include "src/maintenance/BlockLibrary.h"

#include "platform/host/FxDatabase.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Files.h"
#include "platform/win/FindFile.h"
#include "platform/win/Folders.h"
#include "src/db/DBConnection.h"
#include "src/db/Query.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "src/module/Log.h"
#include "src/settings/Messages.h"

namespace vx {

namespace {

const QString kDwgExtension = QStringLiteral(".dwg");
const QString kKeepPrefix = QStringLiteral("Z_VX_");

// Names that come from the database become folder and file names: one plain
// component only, so no value can lead the walk (and the deletions) elsewhere.
bool IsPathComponent(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('/'));
}

QString inFolder(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('\\') + name;
}

void enterColumn(QStringList& names, const QString& sql)
{
    for (const QString& value : CDBConnection::Instance().QueryColumn(sql))
        EnterUsedName(names, value);
}

// The file names a wildcard finds in a folder, folders left out.
QStringList filesMatching(const QString& pathWithMask, bool withReadOnly)
{
    QStringList names;
    for (win::FindFile find(pathWithMask); find.found(); find.next()) {
        const win::FindData& entry = find.data();
        if (entry.isDirectory() || (entry.isReadOnly() && !withReadOnly))
            continue;
        names << entry.name;
    }
    return names;
}

// Templates name block columns of BDUSER: each is loaded by the add-in's code,
// which then names its column in "*NOME_CAMPO_GRX*".
void enterTemplateNames(QStringList& names)
{
    const QString folder = GetVariableText(QStringLiteral("*DIR_VXCFG_TEMPL*"));
    if (folder.isEmpty())
        return;
    // Read-only templates are read all the same: their blocks are in use too.
    for (const QString& name : filesMatching(inFolder(folder, QStringLiteral("*.GRX")), true)) {
        InvokeFunctionVoid(QStringLiteral("VXCarregaTemplate"), {inFolder(folder, name)});
        const QString field = GetVariableText(QStringLiteral("*NOME_CAMPO_GRX*")).trimmed();
        if (field.isEmpty())
            continue;
        if (!IsPlainIdentifier(field)) {
            WriteLog(QStringLiteral("vxlimpabanco: template field is not a column name: ") + field);
            continue;
        }
        enterColumn(names, QStringLiteral("SELECT ") + field + QStringLiteral(" FROM BDUSER WHERE NOT ") + field
                               + QStringLiteral(" IS NULL AND NOT ") + field + QStringLiteral(" = ''"));
    }
}

// Nested block names in one block drawing; none when it cannot be read.
QStringList nestedNames(const QString& path)
{
    QStringList found;
    try {
        const std::unique_ptr<OdDbDatabase> drawing = CFxDatabase::LoadFile(win::ToNativePath(path));
        const auto modelSpace = drawing->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
        for (const OdDbObjectId& id : modelSpace->entityIds()) {
            const auto definition = id.openObject().cast<OdDbAttributeDefinition>();
            if (!definition)
                continue;
            const QString& tag = definition->tag();
            if ((tag.startsWith(QLatin1String("BLOCK"), Qt::CaseInsensitive)
                 || tag.startsWith(QLatin1String("BLOCO"), Qt::CaseInsensitive))
                && !definition->textString().isEmpty())
                found << definition->textString();
        }
    } catch (const std::exception& error) {
        WriteLog(QStringLiteral("vxlimpabanco: ") + QString::fromUtf8(error.what()));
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

QString BlockDrawingPath(const QString& root, const QString& standard, const QString& blockName)
{
    return root + standard + QStringLiteral("\\BLOCOS\\") + blockName + kDwgExtension;
}

void EnterUsedName(QStringList& names, const QString& value)
{
    // Fixed-width text columns come back padded with blanks on some servers.
    const QString name = value.trimmed().toUpper();
    if (!name.isEmpty() && !names.contains(name))
        names << name;
}

QStringList UsedBlockNames()
{
    QStringList names;
    for (const char* sql : {"SELECT VX_DWG FROM BDVX", "SELECT VX_DWG_2D FROM BDVX", "SELECT VX_DWG_3D FROM BDVX",
                            "SELECT VX_DWG_UN FROM BDVX", "SELECT BLK_BLOCO FROM BDBLOCOS"})
        enterColumn(names, QString::fromLatin1(sql));
    enterTemplateNames(names);
    return names;
}

QStringList LibraryStandards()
{
    QStringList standards;
    for (const char* sql : {"SELECT VX_KEY_NOR FROM BDVX", "SELECT BLK_NORMA FROM BDBLOCOS"})
        for (const QString& value : CDBConnection::Instance().QueryColumn(QString::fromLatin1(sql))) {
            const QString standard = value.trimmed();
            if (!standard.isEmpty() && !standards.contains(standard))
                standards << standard;
        }
    return standards;
}

void AddNestedBlockNames(const QString& root, const QStringList& standards, QStringList& used)
{
    for (const QString& standard : standards) {
        if (!IsPathComponent(standard))
            continue;
        for (int i = 0; i < used.size(); ++i) {   // names entered on the way are visited too
            if (!IsPathComponent(used[i]))
                continue;
            const QString path = BlockDrawingPath(root, standard, used[i]);
            if (!win::FileExists(path))
                continue;
            for (const QString& nested : nestedNames(path))
                EnterUsedName(used, nested);
        }
    }
}

QList<LibraryFile> LibraryFiles(const QString& root, const QStringList& standards)
{
    QList<LibraryFile> files;
    if (root.isEmpty())
        return files;
    for (const QString& standard : standards) {
        if (!IsPathComponent(standard)) {
            WriteLog(QStringLiteral("vxlimpabanco: standard is not a folder name: ") + standard);
            continue;
        }
        // A read-only drawing is protected, whichever place the folder listing gives it.
        const QString mask = root + standard + QStringLiteral("\\BLOCOS\\*") + kDwgExtension;
        for (const QString& name : filesMatching(mask, false))
            files.append({name, standard});
    }
    return files;
}

bool IsUsedLibraryFile(const QString& fileName, const QStringList& used)
{
    QString name = fileName;
    if (name.endsWith(kDwgExtension, Qt::CaseInsensitive))
        name.chop(kDwgExtension.size());
    name = name.toUpper();
    if (used.contains(name))
        return true;
    return name.startsWith(kKeepPrefix) && used.contains(name.mid(kKeepPrefix.size()));
}

int CleanupPass()
{
    const QString root = BlockLibraryRoot();
    QStringList used = UsedBlockNames();
    const QStringList standards = LibraryStandards();
    AddNestedBlockNames(root, standards, used);
    const QList<LibraryFile> files = LibraryFiles(root, standards);
    if (used.isEmpty() || files.isEmpty())
        return -1;
    // Moves that fail are not counted, so a drawing that cannot be moved does
    // not make the passes go on for ever.
    int moved = 0;
    for (const LibraryFile& file : files)
        if (!IsUsedLibraryFile(file.name, used)
            && win::MoveToRecycleBin(root + file.standard + QStringLiteral("\\BLOCOS\\") + file.name))
            ++moved;
    return moved;
}

int CleanBlockLibrary()
{
    int total = 0;
    int moved = 0;
    do {
        moved = CleanupPass();
        if (moved > 0)
            total += moved;   // a pass that finds nothing (-1) takes nothing off the count
    } while (moved > 0);
    return total;
}

}  // namespace vx

namespace vxfn {

// (vxlimpabanco): asks, then moves the library's unused block drawings to the
// recycle bin and tells how many went. No value.
int vxlimpabanco()
{
    HandlerArguments arguments;   // takes none; a chain given anyway is released
    try {
        const QString question = UtilMessage(57) + QLatin1Char('\n') + UtilMessage(58);
        if (win::MessageBox(question, QString(), win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES) {
            const int moved = vx::CleanBlockLibrary();
            if (moved >= 1)
                win::MessageBox(UtilMessage(39).replace(QLatin1String("%d"), QString::number(moved)), QString(), win::MB_OK);
            else
                win::MessageBox(UtilMessage(40), QString(), win::MB_OK);
        }
    } catch (const std::exception& error) {
        WriteLog(QStringLiteral("vxlimpabanco: ") + QString::fromUtf8(error.what()));
    }
    if (CFxFunctionServices* services = arguments.services())
        services->returnNothing();
    return RTNORM;
}

}  // namespace vxfn
