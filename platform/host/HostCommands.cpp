#include "platform/host/HostCommands.h"

#include "platform/host/CommandLine.h"
#include "platform/host/CopyCommand.h"
#include "platform/host/DrawingCommands.h"
#include "platform/host/FxDatabase.h"
#include "platform/host/HostDocument.h"
#include "platform/host/HostLanguage.h"
#include "platform/host/resbuf.h"

#include <QHash>
#include <exception>

namespace host {
namespace {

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

// Writes the document's drawing to path in its own version.
int saveDocument(CFxDocument& document, const QString& path)
{
    OdDbDatabase* database = document.database();
    if (!database || path.isEmpty()) {
        WriteCommandLine(QStringLiteral("The drawing has no file to be saved to.\n"));
        return RTERROR;
    }
    auto* hostDocument = dynamic_cast<CHostDocument*>(&document);
    const QString version = hostDocument ? hostDocument->drawingVersion() : QString::fromLatin1(CHostDocument::kDefaultVersion);
    try {
        CFxFileData::Create(path, CFxFileData::DrawingFile, version)->save(*database);
    } catch (const std::exception& error) {
        WriteCommandLine(QStringLiteral("Cannot save %1: %2\n").arg(path, QString::fromUtf8(error.what())));
        return RTERROR;
    }
    if (hostDocument)
        hostDocument->setFileName(path);
    return RTNORM;
}

QHash<QString, CommandHandler> builtInCommands()
{
    QHash<QString, CommandHandler> commands;
    commands.insert(QStringLiteral("QSAVE"), [](CFxDocument& document, const QVariantList&) {
        return saveDocument(document, document.fileName());
    });
    commands.insert(QStringLiteral("SAVEAS"), [](CFxDocument& document, const QVariantList& inputs) {
        if (inputs.isEmpty() || inputs.first().userType() != QMetaType::QString) {
            WriteCommandLine(QStringLiteral("SAVEAS needs the path of the new file.\n"));
            return RTERROR;
        }
        return saveDocument(document, inputs.first().toString());
    });
    commands.insert(QStringLiteral("LANGUAGE"), [](CFxDocument&, const QVariantList& inputs) {
        if (inputs.isEmpty()) {
            WriteCommandLine(QStringLiteral("LANGUAGE needs a language code.\n"));
            return RTERROR;
        }
        hostLanguage() = inputs.first().toString();
        WriteCommandLine(QStringLiteral("Language: %1\n").arg(hostLanguage()));
        // Kept where the next start reads it; a code of no interface language changes nothing there.
        if (!RecordHostLanguage(hostLanguage().toInt()))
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
        WriteCommandLine(QStringLiteral("Unknown command \"%1\".\n").arg(name));
        return RTERROR;
    }
    const CommandHandler handler = found.value();  // a command may register others
    return handler(document, inputs);
}

QString HostLanguage() { return hostLanguage(); }

}  // namespace host
