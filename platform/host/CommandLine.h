#pragma once
// The host's command line: everything printed by the interpreter, handlers and
// commands. It is kept for whoever takes it (tests) and optionally echoed to
// standard output as it is written (vxhost).
#include <QString>

namespace host {

void WriteCommandLine(const QString& text);
QString TakeCommandLineOutput();          // the text since the last take
const QString& PeekCommandLineOutput();   // the same, left in place
void SetCommandLineEcho(bool toStandardOutput);
void SetCommandLineCapture(bool keep);    // on by default

}  // namespace host
