#pragma once
// One run of vxhost: the host, the module, the documents and the evaluations.
#include "app/Options.h"

#include <QByteArray>
#include <memory>

namespace host {
class LoadedModule;
}

// Says on standard error what went wrong.
void complain(const QString& message);
// The text of a script file (UTF-8); false, after saying why, when it cannot be read.
bool readScript(const QString& path, QString& text);
// Writes a report or picture through a temporary file renamed over path; false,
// after saying why, when it cannot.
bool writeOutputFile(const QString& path, const QByteArray& content);
void writeStandardOutput(const QByteArray& content);

// What every command does first: the host (headless when asked), the queued
// answers, then the module. Null, after saying why, when the module cannot be loaded.
std::unique_ptr<host::LoadedModule> startHost(const Options& options, const QString& defaultModulePath);

// After a run: kExitFailure, after saying why, when a dialog had no answer or
// refused the one given, or answers were left unused; else kExitOk.
int answersStatus();

// The interpreter run: drawings, -e and -l in order, or standard input. Returns
// the process exit status.
int runSession(const Options& options, const QString& defaultModulePath);
