/*
 * Copies one project database into another, each described by a settings file. runCopyDatabase
 * checks that both files exist, creates the Qt application object, builds a connection spec from
 * each file through specOf, and passes both to CopyDatabase. It prints the outcome's message on
 * success and complains with it on failure.
 */
#include "app/CopyDatabaseCommand.h"

#include "app/Session.h"
#include "src/db/ConnectionSpec.h"
#include "src/db/DatabaseCopy.h"
#include "src/settings/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

ConnectionSpec specOf(const QString& settingsFile)
{
    SettingsFileOverride use(QFileInfo(settingsFile).absoluteFilePath());
    return BuildConnectionSpec();
}

}  // namespace

int runCopyDatabase(const CopyDatabaseOptions& options)
{
    // Both files are tested before Qt is set up, so a missing FROM or TO fails without either
    // database being touched.
    for (const QString& file : {options.from, options.to}) {
        if (!QFileInfo(file).isFile()) {
            complain(QStringLiteral("the settings file \"%1\" cannot be read").arg(file));
            return kExitFailure;
        }
    }
    // Qt requires argc and argv to stay valid for the whole life of the QCoreApplication, and
    // these locals outlive it.
    int argc = 1;
    char name[] = "vxhost";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);   // Qt finds its database drivers through it
    const CopyOutcome outcome = CopyDatabase(specOf(options.from), specOf(options.to), options.replace);
    if (!outcome.copied) {
        complain(outcome.message);
        return kExitFailure;
    }
    std::printf("vxhost: %s\n", outcome.message.toLocal8Bit().constData());
    return kExitOk;
}
