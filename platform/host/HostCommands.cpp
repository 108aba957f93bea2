/*
 * Keeps a process-wide table of command handlers, seeded on first use with the built-in commands
 * and extended by RegisterCommand; every lookup passes the name through keyOf. The save commands
 * share saveDocument. Each refusal or failed write goes through refuseSave, which prints the
 * reason and counts it for FailedSaves.
 */
#include "platform/host/HostCommands.h"

#include "platform/host/CommandLine.h"
#include "platform/host/CopyCommand.h"
#include "platform/host/DrawingCommands.h"
#include "platform/host/FxDatabase.h"
#include "platform/host/HostDocument.h"
#include "platform/host/HostLanguage.h"
#include "platform/host/resbuf.h"
#include "platform/oda/OdDxfFiler.h"
#include "platform/win/Folders.h"
#include "platform/win/UsablePath.h"

#include <QFileInfo>
#include <QHash>
#include <exception>

namespace host {
namespace {

// Strips any run of leading '_' and '.' in any order, then upper-cases: "._qsave" and "_.QSAVE"
// both give "QSAVE", while "-purge" gives "-PURGE".
QString keyOf(QString name)
{
    while (name.startsWith(QLatin1Char('_')) || name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.toUpper();
}

QString& hostLanguage()
{
    static QString language;
    return language;
}

int& failedSaves()
{
    static int count = 0;
    return count;
}

int refuseSave(const QString& message)
{
    WriteCommandLineError(message);
    ++failedSaves();
    return RTERROR;
}

bool isSameFile(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a file that does not exist, so a new target never counts as
    // the document's own file and skips the stamp check.
    const QString canonical = QFileInfo(win::ToNativePath(a)).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(win::ToNativePath(b)).canonicalFilePath();
}

// Writes the document's drawing to path in the version given, else in its own. Its own
// file is not written over when another program or session changed it since it was read.
int saveDocument(CFxDocument& document, const QString& path, const QString& versionAsked = {})
{
    OdDbDatabase* database = document.database();
    if (!database || path.isEmpty())
        return refuseSave(QStringLiteral("The drawing has no file to be saved to.\n"));
    if (!win::IsUsablePath(path))
        return refuseSave(QStringLiteral("Cannot save: the path holds a NUL or an unpaired surrogate.\n"));
    // Only a CHostDocument carries a stamp, a version and a settable name; any other CFxDocument
    // is saved in kDefaultVersion and keeps its name.
    auto* hostDocument = dynamic_cast<CHostDocument*>(&document);
    // The write is refused only when the target exists, resolves to the file the document belongs
    // to, and its stamp differs from the one taken at reading or at the last save.
    if (hostDocument && isSameFile(path, hostDocument->fileName())
        && FileStamp::Of(path) != hostDocument->fileStamp())
        return refuseSave(QStringLiteral("Cannot save %1: the file was changed on disk since the drawing was read "
                                         "(by another program or session); save it under another name.\n")
                              .arg(win::ToNativePath(path)));
    QString version = hostDocument ? hostDocument->drawingVersion() : QString::fromLatin1(CHostDocument::kDefaultVersion);
    // A version named by SAVEAS overrides the drawing's own, so "2000" saves as AC1015 whatever
    // ACADVER holds.
    if (!versionAsked.isEmpty())
        version = versionAsked;
    try {
        CFxFileData::Create(path, CFxFileData::DrawingFile, version)->save(*database);
    } catch (const std::exception& error) {
        return refuseSave(QStringLiteral("Cannot save %1: %2\n").arg(win::ToNativePath(path), QString::fromUtf8(error.what())));
    }
    // Reached only after a write that threw nothing; setFileName also takes a fresh stamp, so the
    // next QSAVE compares against the file just written.
    if (hostDocument)
        hostDocument->setFileName(path);
    return RTNORM;
}

// The DXF version a format word of SAVEAS names ("2018", "R12", "AC1015" ...); empty
// when the word names none.
QString savedVersion(const QString& word)
{
    static const QHash<QString, QString> versions = {
        {QStringLiteral("R12"), QStringLiteral("AC1009")}, {QStringLiteral("2000"), QStringLiteral("AC1015")},
        {QStringLiteral("2004"), QStringLiteral("AC1018")}, {QStringLiteral("2007"), QStringLiteral("AC1021")},
        {QStringLiteral("2010"), QStringLiteral("AC1024")}, {QStringLiteral("2013"), QStringLiteral("AC1027")},
        {QStringLiteral("2018"), QStringLiteral("AC1032")}};
    // A word that already is a DXF version tag ("ac1015") is returned upper-cased; otherwise the
    // table applies ("2018" gives "AC1032"), and any other word, such as a path, gives empty.
    const QString upper = word.trimmed().toUpper();
    if (odDxfVersionNumber(upper) != 0)
        return upper;
    return versions.value(upper);
}

QHash<QString, CommandHandler> builtInCommands()
{
    QHash<QString, CommandHandler> commands;
    commands.insert(QStringLiteral("QSAVE"), [](CFxDocument& document, const QVariantList&) {
        return saveDocument(document, document.fileName());
    });
    // SAVEAS [format] path: the format word, as other hosts take it, before the path
    commands.insert(QStringLiteral("SAVEAS"), [](CFxDocument& document, const QVariantList& inputs) {
        const QString version = inputs.isEmpty() ? QString() : savedVersion(inputs.first().toString());
        // The first input counts as the format only when it names a version: ("2000" "a.dxf")
        // saves a.dxf as AC1015, while ("a.dxf") leaves the version empty and takes the path from
        // index 0.
        const qsizetype pathAt = version.isEmpty() ? 0 : 1;
        // The path must be a non-empty QString; a number or a missing path is refused and counted
        // as a failed save.
        if (inputs.size() <= pathAt || inputs[pathAt].userType() != QMetaType::QString
            || inputs[pathAt].toString().isEmpty())
            return refuseSave(QStringLiteral("SAVEAS needs the path of the new file.\n"));
        return saveDocument(document, inputs[pathAt].toString(), version);
    });
    commands.insert(QStringLiteral("LANGUAGE"), [](CFxDocument&, const QVariantList& inputs) {
        if (inputs.isEmpty()) {
            WriteCommandLineError(QStringLiteral("LANGUAGE needs a language code.\n"));
            return RTERROR;
        }
        hostLanguage() = inputs.first().toString();
        WriteCommandLine(QStringLiteral("Language: %1\n").arg(hostLanguage()));
        // Kept where the next start reads it; a code of no interface language changes nothing there.
        const int code = hostLanguage().toInt();
        if (InterfaceLanguageOfCode(code) != 0 && !RecordHostLanguage(code))
            WriteCommandLine(QStringLiteral("The language %1 could not be recorded for the next start.\n").arg(hostLanguage()));
        return RTNORM;
    });
    commands.insert(QStringLiteral("-PURGE"), PurgeCommand);
    commands.insert(QStringLiteral("AUDIT"), AuditCommand);
    commands.insert(QStringLiteral("COPY@"), CopyAtCommand);
    return commands;
}

QHash<QString, CommandHandler>& commandTable()
{
    // Built on the first use of any public function, so commands registered later add to or
    // replace the built-ins.
    static QHash<QString, CommandHandler> table = builtInCommands();
    return table;
}

}  // namespace

void RegisterCommand(const QString& name, CommandHandler handler)
{
    commandTable().insert(keyOf(name), std::move(handler));
}

bool HasCommand(const QString& name) { return commandTable().contains(keyOf(name)); }

int RunCommand(CFxDocument& document, const QString& name, const QVariantList& inputs)
{
    const auto found = commandTable().constFind(keyOf(name));
    if (found == commandTable().constEnd()) {
        WriteCommandLineError(QStringLiteral("Unknown command \"%1\".\n").arg(name));
        return RTERROR;
    }
    // The copy is taken because a RegisterCommand made during the call may rehash the table and
    // invalidate the found entry.
    const CommandHandler handler = found.value();  // a command may register others
    return handler(document, inputs);
}

QString HostLanguage() { return hostLanguage(); }

int FailedSaves() { return failedSaves(); }

}  // namespace host
