/*
 * Keeps a replaceable exit handler in a function-local static, so ExitProcess either runs the
 * replacement or ends the process. RestartHost launches the host executable through ShellExecute
 * and then exits.
 */
#include "platform/win/Process.h"

#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

#include "platform/win/ShellExecute.h"

namespace win {

namespace {

ExitHandler& currentExitHandler()
{
    static ExitHandler handler;
    return handler;
}

}  // namespace

void ExitProcess(int exitCode)
{
    if (const ExitHandler& replacement = currentExitHandler()) {
        replacement(exitCode);
        // With a replacement installed, the call returns, so callers such as RestartHost carry on.
        return;
    }
    // _Exit skips stdio flushing, so buffered output is written first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

ExitHandler SetExitHandler(ExitHandler handler)
{
    ExitHandler previous = std::move(currentExitHandler());
    currentExitHandler() = std::move(handler);
    return previous;
}

QString HostExecutablePath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

bool RestartHost(const QString& workingDirectory)
{
    ShellRequest request;
    request.file = HostExecutablePath();
    request.directory = workingDirectory;
    if (!ShellExecute(request))
        return false;
    ExitProcess(0);
    return true;
}

}  // namespace win
