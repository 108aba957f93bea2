// vxhost: loads the module, opens drawings and evaluates AutoLISP against them.
#include "app/CopyDatabaseCommand.h"
#include "app/Options.h"
#include "app/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    if (arguments.value(1) == QLatin1String("--copy-database"))
        return runCopyDatabase(arguments.mid(2));

    Options options;
    try {
        options = parseOptions(arguments);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "vxhost: %s\n%s", error.what(), usageText().toLocal8Bit().constData());
        return 1;
    }
    if (options.help) {
        std::fputs(usageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    // The executable's folder, without needing the application object yet.
    const QString programFolder = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    const QString defaultModule = QDir(programFolder).filePath(QStringLiteral("RADirOrir_24.7_17.tx"));
    return runSession(options, defaultModule);
}
