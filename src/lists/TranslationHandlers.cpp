// (vxtraduzexp) and (vxtraduzimp): the prompts of a folder of block drawings
// out to a CSV table for a translator, and the translated table back in.
#include "platform/host/FxDatabase.h"
#include "platform/host/HostDocument.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDxfFiler.h"
#include "platform/oda/OdError.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Folders.h"
#include "src/lists/Translation.h"
#include "src/module/Convention.h"
#include "src/module/FileDialog.h"
#include "src/module/Handlers.h"
#include "src/module/Log.h"
#include "src/settings/Messages.h"

#include <QFile>
#include <QSaveFile>
#include <exception>
#include <functional>

namespace {

constexpr int kFolderTitleMessage = 41;
const QString kTableFilter = QStringLiteral("CSV|*.CSV||");

QString singleBackslashes(QString path) { return path.replace(QStringLiteral("\\\\"), QStringLiteral("\\")); }

// A failure the user must see: on the command line and in the log.
void report(const QString& message)
{
    WriteLog(message);
    PrintText(QStringLiteral("\n") + message + QStringLiteral("\n"));
}

QString chooseFolder()
{
    return win::BrowseForFolder(UtilMessage(kFolderTitleMessage));
}

// Loads each drawing of the folder and hands it to work. A file the loader
// refuses (not a drawing, a DWG binary) is reported and left as it is.
void forEachDrawing(const QString& folder, const std::function<void(const QString& path, OdDbDatabase&)>& work)
{
    for (const QString& path : vx::TranslationDrawings(folder)) {
        try {
            std::unique_ptr<OdDbDatabase> database = CFxDatabase::LoadFile(win::ToNativePath(path));
            work(path, *database);
        } catch (const OdError& error) {
            report(error.description());
        } catch (const std::exception& error) {
            report(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(error.what())));
        }
    }
}

// Saved back in the version it was read in; a version the writer does not
// know is written in the current one.
void saveInPlace(const QString& path, OdDbDatabase& database)
{
    QString version = database.originalFileVersion();
    if (odDxfVersionNumber(version) == 0)
        version = QString::fromLatin1(host::CHostDocument::kDefaultVersion);
    CFxFileData::Create(win::ToNativePath(path), CFxFileData::DrawingFile, version)->save(database);
}

int returnNothing(const HandlerArguments& arguments)
{
    arguments.services()->returnNothing();
    return RTNORM;
}

}  // namespace

namespace vxfn {

int vxtraduzexp()
{
    const HandlerArguments arguments;
    if (!arguments.services())
        return RTERROR;
    const QString folder = chooseFolder();
    if (folder.isEmpty())
        return returnNothing(arguments);

    QStringList prompts;
    forEachDrawing(folder, [&](const QString&, OdDbDatabase& database) { vx::CollectPrompts(database, prompts); });

    QString path;
    if (ShowFileDialog(path, false, kTableFilter, QString(), QString()) != RTNORM)
        return returnNothing(arguments);
    path = singleBackslashes(path);
    QSaveFile file(win::ToNativePath(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(vx::TranslationCsv(prompts)) < 0 || !file.commit())
        report(QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
    return returnNothing(arguments);
}

int vxtraduzimp()
{
    const HandlerArguments arguments;
    if (!arguments.services())
        return RTERROR;
    const QString folder = chooseFolder();
    if (folder.isEmpty())
        return returnNothing(arguments);

    // Without a table there is nothing to apply: a cancelled dialog leaves every
    // drawing as it is, unwritten.
    QString path;
    if (ShowFileDialog(path, true, kTableFilter, QString(), QString()) != RTNORM)
        return returnNothing(arguments);
    path = singleBackslashes(path);
    QFile file(win::ToNativePath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        // Nothing is rewritten after a table that could not be read.
        report(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
        return returnNothing(arguments);
    }
    const std::vector<vx::blocoTraducao> table = vx::ParseTranslationTable(file.readAll());

    forEachDrawing(folder, [&](const QString& drawing, OdDbDatabase& database) {
        vx::ApplyTranslation(database, table);
        saveInPlace(drawing, database);
    });
    return returnNothing(arguments);
}

}  // namespace vxfn
