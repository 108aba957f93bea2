// vxhost: loads the module, opens drawings and evaluates AutoLISP against them;
// "vxhost check" runs the rule check of many drawings for scripts and CI;
// "vxhost render" draws a drawing or one of its pages.
// "vxhost --copy-database" moves a project database from one kind to another.
#include "app/CheckCommand.h"
#include "app/CopyDatabaseCommand.h"
#include "app/Options.h"
#include "app/RenderCommand.h"
#include "app/Session.h"
#include "platform/host/ModuleLoader.h"

#include "BuildVersion.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace {

const QString kBuildVersion = QStringLiteral(VX_BUILD_COMMIT);

int showVersion(const QString& modulePath)
{
    std::printf("vxhost %s (%s build, Qt %s)\n", qPrintable(kBuildVersion), VX_BUILD_TYPE, qVersion());
    std::fflush(stdout);
    try {
        const QString apiVersion = host::ModuleApiVersion(modulePath);
        std::printf("module %s, API version %s\n", QFileInfo(modulePath).fileName().toLocal8Bit().constData(),
                    qPrintable(apiVersion));
    } catch (const std::exception& error) {
        complain(QString::fromLocal8Bit(error.what()));
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    Options options;
    try {
        options = parseOptions(arguments);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "vxhost: %s\nTry \"vxhost --help\" or \"vxhost check --help\".\n", error.what());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(usageText(options.command).toLocal8Bit().constData(), stdout);
        return kExitOk;
    }
    // The executable's folder, without needing the application object yet.
    const QString programFolder = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    const QString defaultModule = QDir(programFolder).filePath(QStringLiteral("RADirOrir_24.7_17.tx"));
    if (options.version)
        return showVersion(options.modulePath.isEmpty() ? defaultModule : options.modulePath);
    if (options.command == Options::Command::Render)
        return runRender(options);
    if (options.command == Options::Command::Check)
        return runCheck(options, defaultModule, kBuildVersion);
    if (options.command == Options::Command::CopyDatabase)
        return runCopyDatabase(options.copy);
    return runSession(options, defaultModule);
}
