/*
 * Drives the connection assistant. RunConnectionDialog loops over DlgAssistenteConexao: it saves
 * each choice to the settings through save, checks it by reading it back, and tries a connection
 * through the CDBConnection singleton. StoredConnection keeps the settings seen before the dialog
 * so that a cancel can restore them. BootstrapLocalDb requires the backup file, installs any
 * missing LocalDB or native-client piece through install, starts the instance and attaches the
 * project database, moving the progress window from 10 to 100.
 */
#include "src/db/ConnectionAssistant.h"

#include "platform/ado/LocalDbApi.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Files.h"
#include "src/db/ConnectionSpec.h"
#include "src/db/DBConnection.h"
#include "src/db/DlgAssistenteConexao.h"
#include "src/db/LocalDbBootstrap.h"
#include "src/module/Convention.h"
#include "src/module/Log.h"
#include "src/settings/Messages.h"
#include "src/settings/Settings.h"
#include "src/ui/CIProgress.h"

namespace {

void printMessage(int number) { PrintText(UtilMessage(number) + QLatin1Char('\n')); }

// The connection settings as the dialog saves them.
struct StoredConnection {
    QString kind, folder, database, server, user, password;

    static StoredConnection Read()
    {
        return {GetDatabase(), GetNetworkVX(), GetDBName(), GetDBServer(), GetDBUser(), GetDBPass()};
    }
    void write() const
    {
        SetDBUser(user);
        SetDBPass(password);
        SetNetworkVX(folder);
        SetDatabase(kind);
        SetDBName(database);
        SetDBServer(server);
    }
};

// Saves the dialog's choice; true when the settings file now holds it.
bool save(const ConnectionChoice& choice)
{
    SetDBUser(choice.user);
    SetDBPass(choice.password);
    SetNetworkVX(choice.folder);
    SetDatabase(choice.kind);
    SetDBName(choice.database);
    // The server is saved only for these two kinds, and the read-back check below does not compare
    // it.
    if (choice.kind == QLatin1String("SQLSERVER") || choice.kind == QLatin1String("LOCALDB"))
        SetDBServer(choice.server);
    // Reading the settings back confirms the store kept every value written; a mismatch makes the
    // dialog loop report failure.
    const StoredConnection stored = StoredConnection::Read();
    return stored.kind == choice.kind && stored.folder == choice.folder && stored.database == choice.database
        && stored.user == choice.user && stored.password == choice.password;
}


// One installer step of the bootstrap, with its progress marks.
void install(CIProgress& progress, const QString& parameters, int launched, int ended, int cannotLaunch)
{
    // When the installer runs, both progress marks are set one after the other. When it cannot
    // start, only the message is printed and the bootstrap goes on.
    if (RunInstaller(parameters)) {
        progress.SetProgressText(launched, QString());
        progress.SetProgressText(ended, QString());
    } else {
        printMessage(cannotLaunch);
    }
}

}  // namespace

bool RunConnectionDialog(bool alwaysShow)
{
    // With alwaysShow false and settings that already connect, no dialog is shown.
    if (!alwaysShow && CDBConnection::Instance().Connect())
        return true;
    const StoredConnection before = StoredConnection::Read();
    bool changed = false;
    DlgAssistenteConexao dialog;
    for (;;) {
        if (win::ExecDialog(dialog) != QDialog::Accepted) {
            // The earlier settings are written back and the connection closed only when a choice
            // was saved during this loop; a cancel on the first showing changes nothing.
            if (changed) {
                before.write();
                CDBConnection::Instance().Close();
            }
            return false;
        }
        const ConnectionChoice choice = dialog.Choice();
        // A choice with no kind shows the dialog again, without saving and without counting as a
        // change.
        if (choice.kind.isEmpty())
            continue;
        changed = true;
        // The folder must exist whatever the kind. On success the singleton is destroyed, so the
        // next Instance call creates a new object.
        if (save(choice) && win::DirectoryExists(choice.folder) && CDBConnection::Instance().Connect()) {
            CDBConnection::DestroyInstance();
            return true;
        }
        win::MessageBox(UtilMessage(23), UtilMessage(14), win::MB_OK);
    }
}

bool BootstrapLocalDb()
{
    const QString backup = BackupFilePath();
    WriteLog(QStringLiteral("Checking backup file:") + backup);
    // Without the backup file nothing is installed and no progress window is shown.
    if (!win::FileExists(backup))
        return false;
    WriteLog(QStringLiteral("Backup file found"));
    CIProgress progress(false);
    progress.Show();
    progress.SetProgressText(10, QString());

    WriteLog(QStringLiteral("Checking LOCALDB"));
    if (!LocalDbInstalled()) {
        WriteLog(QStringLiteral("LOCALDB not found"));
        progress.SetProgressText(20, QString());
        printMessage(200);
        install(progress, LocalDbInstallerParameters(), 30, 40, 207);
    }
    WriteLog(QStringLiteral("Checking SQLNCLI"));
    if (!NativeClientInstalled()) {
        WriteLog(QStringLiteral("SQLNCLI not found"));
        progress.SetProgressText(50, QString());
        printMessage(201);
        install(progress, NativeClientInstallerParameters(), 60, 70, 206);
    }

    bool attached = false;
    WriteLog(QStringLiteral("Starting LOCALDB"));
    const std::u16string instance = kLocalDbInstance.toStdU16String();
    // A non-negative result counts as started. The database is attached only in that case, so a
    // failed start returns false.
    if (ado::LocalDBStartInstance(instance.c_str(), 0, nullptr, nullptr) >= 0) {
        WriteLog(QStringLiteral("LOCALDB Started"));
        printMessage(202);
        progress.SetProgressText(85, QString());
        attached = AttachProjectDatabase(SqlDataFolder(), GetVersionTag(), QStringLiteral("ZOVE"));
        if (!attached)
            printMessage(203);
    } else {
        WriteLog(QStringLiteral("Failed to start LOCALDB"));
        printMessage(205);
    }
    progress.SetProgressText(100, QString());
    progress.Close();
    return attached;
}
