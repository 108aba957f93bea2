#pragma once
// The host's command line: everything printed by the interpreter, handlers and
// commands. It is kept for whoever takes it (tests) and optionally echoed as it
// is written (vxhost): errors to standard error, the rest to standard output.
#include <QString>

namespace host {

void WriteCommandLine(const QString& text);
// An error: kept with the rest, echoed to standard error.
void WriteCommandLineError(const QString& text);
QString TakeCommandLineOutput();          // the text since the last take
const QString& PeekCommandLineOutput();   // the same, left in place
void SetCommandLineEcho(bool toStandardOutput);
void SetCommandLineErrorEcho(bool toStandardError);
void SetCommandLineCapture(bool keep);    // on by default

}  // namespace host
