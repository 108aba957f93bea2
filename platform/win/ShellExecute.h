#pragma once
// Starting programs and documents the way the system shell does.
#include <QString>
#include <functional>

namespace win {

enum ShowCommand { SW_HIDE = 0, SW_SHOWNORMAL = 1 };

struct ShellRequest {
    QString verb;         // "open", "runas" or empty (the default verb)
    QString file;         // a program (found on PATH or by path) or a document
    QString parameters;   // split like a command line
    QString directory;    // working folder; empty: the current one
    ShowCommand show = SW_SHOWNORMAL;
    bool waitForExit = false;  // wait, without limit, until the started process ends
};

// True when the program or the document's viewer was started. A program that
// does not exist here (e.g. "msiexec") is not started.
bool ShellExecute(const ShellRequest& request);

// Tests observe launches through a replacement; an empty function restores the
// real launcher. Returns the one replaced.
using ShellLauncher = std::function<bool(const ShellRequest&)>;
ShellLauncher SetShellLauncher(ShellLauncher launcher);

}  // namespace win
