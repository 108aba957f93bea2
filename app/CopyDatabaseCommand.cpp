#include "app/CopyDatabaseCommand.h"

#include "src/db/ConnectionSpec.h"
#include "src/db/DatabaseCopy.h"
#include "src/settings/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

constexpr const char* kUsage = "Usage: vxhost --copy-database FROM TO [--replace]\n"
                               "  FROM, TO: settings files naming the source and the target project database\n";

ConnectionSpec specOf(const QString& settingsFile)
{
    SettingsFileOverride use(QFileInfo(settingsFile).absoluteFilePath());
    return BuildConnectionSpec();
}

}  // namespace

int runCopyDatabase(const QStringList& arguments)
{
    QStringList files;
    bool replace = false;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--replace"))
            replace = true;
        else
            files << argument;
    }
    if (files.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    for (const QString& file : files) {
        if (!QFileInfo(file).isFile()) {
            std::fprintf(stderr, "vxhost: the settings file \"%s\" cannot be read\n", file.toLocal8Bit().constData());
            return 2;
        }
    }
    int argc = 1;
    char name[] = "vxhost";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);   // Qt finds its database drivers through it
    const CopyOutcome outcome = CopyDatabase(specOf(files.at(0)), specOf(files.at(1)), replace);
    std::fprintf(outcome.copied ? stdout : stderr, "vxhost: %s\n", outcome.message.toLocal8Bit().constData());
    return outcome.copied ? 0 : 1;
}
