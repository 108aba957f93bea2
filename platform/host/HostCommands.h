#pragma once
// The host command table that (command ...) and CFxFunctionServices::runCommand reach.
// Names match without regard to case and to leading "_" (global name) and "."
// (built-in version), so "_.QSAVE" finds "QSAVE"; a leading "-" is part of the name.
// Built in: "QSAVE" (writes the drawing back to its file, in its version),
// "SAVEAS" path (writes it there and the document takes that name),
// "LANGUAGE" code (records the host language, for the next start too:
// HostLanguage.h), "-PURGE" and "AUDIT"
// (DrawingCommands.h) and "COPY@" (CopyCommand.h).
#include <QString>
#include <QVariantList>
#include <functional>

class CFxDocument;

namespace host {

// inputs: the values after the command name (QString, int, double, bool for T/nil).
// Returns RTNORM, or RTERROR after printing why the command failed.
using CommandHandler = std::function<int(CFxDocument& document, const QVariantList& inputs)>;

void RegisterCommand(const QString& name, CommandHandler handler);  // replaces one of the same name
bool HasCommand(const QString& name);
// Runs a command in the document; an unknown name prints "Unknown command" and yields RTERROR.
int RunCommand(CFxDocument& document, const QString& name, const QVariantList& inputs);

QString HostLanguage();  // the code last given to "_LANGUAGE", empty before

// Saves ("QSAVE", "SAVEAS") refused or failed since the process began; the host
// ends with a failure status when there was one.
int FailedSaves();

}  // namespace host
