#include "src/entry/ServicePack.h"

#include "platform/win/Files.h"
#include "platform/win/Process.h"
#include "platform/win/ShellExecute.h"
#include "src/module/Log.h"
#include "src/settings/Settings.h"

void ApplyPendingServicePack()
{
    const QString folder = GetLocation();
    const QString applied = folder + QStringLiteral("patch.msp");
    if (win::FileExists(applied)) {
        win::DeleteFile(applied);   // applied on the previous start
        return;
    }
    const QString waiting = folder + QStringLiteral("SP.msp");
    if (!win::FileExists(waiting))
        return;
    if (!win::MoveFile(waiting, applied))
        return;

    win::ShellRequest installer;
    installer.verb = QStringLiteral("open");
    installer.file = QStringLiteral("msiexec");
    installer.parameters = QStringLiteral("/passive /update patch.msp");
    installer.directory = folder;
    installer.show = win::SW_SHOWNORMAL;
    if (win::ShellExecute(installer)) {
        win::ExitProcess(0);   // the installer updates the installation while the host is gone
        return;
    }
    // The installer did not start: put the pack back so the next start tries
    // again, instead of ending the session for an update that never ran.
    const bool restored = win::MoveFile(applied, waiting);
    WriteLog(QStringLiteral("Service pack installer could not be started; ")
             + (restored ? QStringLiteral("SP.msp left for the next start")
                         : QStringLiteral("SP.msp could not be restored from patch.msp")));
}
