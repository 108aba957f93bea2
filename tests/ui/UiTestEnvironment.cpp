/*
 * Sets up the process-wide state the widget tests share: one QApplication, created once, with
 * PROGRAMDATA pointing at a temporary folder that lives until the process exits. ResetSettings
 * overwrites the settings file under that folder with an empty document, and PumpUntil polls a
 * condition while processing events.
 */
#include "tests/ui/UiTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

#include "src/settings/Settings.h"

namespace {

QTemporaryDir& settingsFolder()
{
    static QTemporaryDir folder;
    return folder;
}

}  // namespace

void UiTestEnvironment::Ensure()
{
    // Later calls return here, so PROGRAMDATA and the platform are set only before the first
    // application exists.
    if (qApp != nullptr)
        return;
    qputenv("PROGRAMDATA", settingsFolder().path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QString UiTestEnvironment::SettingsFolder() { return settingsFolder().path(); }

void UiTestEnvironment::ResetSettings()
{
    // Backslashes become slashes so that mkpath and QFile get one separator style.
    const QString path = SettingsFilePath().replace(QLatin1Char('\\'), QLatin1Char('/'));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuracao><registros/></configuracao>\n");
}

bool PumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}
