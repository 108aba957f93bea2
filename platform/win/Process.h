#pragma once
// Ending and restarting the host process. Tests install a replacement that
// records the exit instead of dying.
#include <QString>
#include <functional>

namespace win {

// Ends the process at once with the code (no further cleanup), or calls the replacement.
void ExitProcess(int exitCode);

using ExitHandler = std::function<void(int exitCode)>;
// An empty function restores the real exit. Returns the one replaced.
ExitHandler SetExitHandler(ExitHandler handler);

// Full path of the running executable.
QString HostExecutablePath();

// Starts the host's own executable again in workingDirectory, then ends this
// process with code 0. When the new process cannot be started, nothing ends and
// false is returned.
bool RestartHost(const QString& workingDirectory);

}  // namespace win
