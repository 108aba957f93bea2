/*
 * Resolves the requested file to an executable, by path when it contains a separator and otherwise
 * on PATH, and starts it with the split parameters. Anything else is opened with xdg-open when it
 * exists. A launcher set through SetShellLauncher replaces this whole path.
 */
#include "platform/win/ShellExecute.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/win/Folders.h"

namespace win {

namespace {

QString executablePath(const QString& file)
{
    const QString native = ToNativePath(file);
    if (native.contains(QLatin1Char('/'))) {
        const QFileInfo info(native);
        // A path is accepted only if it names an executable regular file.
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(native);
}

bool start(const QString& program, const QStringList& arguments, const QString& directory, bool waitForExit)
{
    if (!waitForExit)
        return QProcess::startDetached(program, arguments, directory);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(directory);
    // The child's output goes to this process's own stdout and stderr.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted())
        return false;
    // Waits without a limit. The exit code is not checked, so a process that started counts as
    // success.
    process.waitForFinished(-1);
    return true;
}

bool launch(const ShellRequest& request)
{
    const QString directory = ToNativePath(request.directory);
    const QString program = executablePath(request.file);
    if (!program.isEmpty())
        return start(program, QProcess::splitCommand(request.parameters), directory, request.waitForExit);

    // A document: its viewer is the desktop's opener.
    const QString document = ToNativePath(request.file);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!QFileInfo::exists(document) || opener.isEmpty())
        return false;
    // Only the document is passed to the opener; the parameters are not.
    return start(opener, {document}, directory, request.waitForExit);
}

ShellLauncher& currentLauncher()
{
    static ShellLauncher launcher;
    return launcher;
}

}  // namespace

bool ShellExecute(const ShellRequest& request)
{
    const ShellLauncher& replacement = currentLauncher();
    return replacement ? replacement(request) : launch(request);
}

ShellLauncher SetShellLauncher(ShellLauncher launcher)
{
    ShellLauncher previous = std::move(currentLauncher());
    currentLauncher() = std::move(launcher);
    return previous;
}

}  // namespace win
