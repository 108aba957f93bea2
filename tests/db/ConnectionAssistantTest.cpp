// The connection assistant through the host: the LocalDB bootstrap over the
// registry file, a recording shell launcher and a stand-in instance library, and
// the connection dialog answered headless.
#include "tests/db/DbFixture.h"

#include "platform/ado/ComError.h"
#include "platform/host/FxMainWindow.h"
#include "platform/host/HostKernel.h"
#include "platform/win/ShellExecute.h"
#include "src/db/DlgAssistenteConexao.h"
#include "src/db/LocalDbBootstrap.h"
#include "src/module/Handlers.h"
#include "src/settings/Messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Lets googletest print QStrings as quoted text in failure messages; it sits in Qt's namespace so
// argument-dependent lookup finds it.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Key headers in .reg text form for writeRegistry; every value written after a header belongs to
// that key.
const QByteArray kLocalDbKey =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft SQL Server Local DB\\Installed Versions\\12.0]\n";
const QByteArray kNativeClientKey =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft SQL Server Native Client 11.0\\CurrentVersion]\n";

// Turns Qt-style separators into Windows ones so that paths compare with the settings, which hold
// backslashes.
QString backslashes(QString path) { return path.replace(QLatin1Char('/'), QLatin1Char('\\')); }

// An unreadable or missing file gives an empty string, so before/after comparisons still work when
// no file exists.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class ConnectionAssistant : public DbFixture {
protected:
    void SetUp() override
    {
        host::CreateHost();   // before the fixture, which collects what dialogs show
        DbFixture::SetUp();
        // Temporary files go to the per-test folder.
        qputenv("TMPDIR", folder.path().toUtf8());
        qunsetenv("VX_FAKE_LOCALDB_START");
        // The default registry has both the parent instance value and the native client version
        // present.
        writeRegistry(QStringLiteral("MSSQL12E.LOCALDB"), QStringLiteral("11.0.2100.60"));
        // The install location from which the expected installer paths in the install tests are
        // built.
        SetLocation(QStringLiteral("C:\\Orvat\\"));
        // A small database at the configured path, so the default settings connect.
        ASSERT_TRUE(buildSmall(databasePath()));

        host::OpenDocument();
        host::DefineFunction(u"vxAssistenteConexao", vxfn::vxAssistenteConexao);
        host::DefineFunction(u"vxEditarConexao", vxfn::vxEditarConexao);
        // Answers queued but not used by one test must not reach the next one.
        win::ClearAnswers();
        // The fake launcher records each request in order and returns launcherStarts, so no real
        // installer ever runs.
        win::SetShellLauncher([this](const win::ShellRequest& request) {
            launches.append(request);
            return launcherStarts;
        });
        ASSERT_NE(GetFxMainWindow(), nullptr);
        // Events raised during setup are discarded so run() sees only those of its own expression.
        GetFxMainWindow()->TakeEvents();
    }

    void TearDown() override
    {
        // Teardown undoes setup in reverse: launcher and answers first, then documents and
        // environment, then the base fixture.
        win::SetShellLauncher({});
        win::ClearAnswers();
        host::CloseAllDocuments();
        qunsetenv("VX_REGISTRY");
        qunsetenv("VX_FAKE_LOCALDB_START");
        qunsetenv("TMPDIR");
        DbFixture::TearDown();
    }

    // The stand-in instance library is always registered; the evidence values vary.
    void writeRegistry(const QString& parentInstance, const QString& nativeClientVersion)
    {
        const QString path = folder.path() + QStringLiteral("/registry.reg");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The instance API path is always written; the parent instance value and the native client
        // key are written only for non-null arguments, so a null QString models an absent value
        // while an empty one would still be written.
        file.write(kLocalDbKey + "\"InstanceAPIPath\"=\"" FAKE_LOCALDB_START_PATH "\"\n");
        if (!parentInstance.isNull())
            file.write("\"ParentInstance\"=\"" + parentInstance.toUtf8() + "\"\n");
        if (!nativeClientVersion.isNull())
            file.write(kNativeClientKey + "\"Version\"=\"" + nativeClientVersion.toUtf8() + "\"\n");
        file.close();
        // Points the registry reading at this file instead of the machine registry.
        qputenv("VX_REGISTRY", path.toUtf8());
    }

    // Builds a one-table database with the sqlite3 command; -bail stops at the first failing
    // statement, and success means finishing within 30 s with exit code 0.
    bool buildSmall(const QString& path)
    {
        const QString script = folder.path() + QStringLiteral("/small.sql");
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("CREATE TABLE BDNORMAS (NORM_KEY CHAR(6), NORM_DESCR CHAR(60));\n"
                   "INSERT INTO BDNORMAS VALUES ('1', 'IEC 60617');\n");
        file.close();
        // The parent folder is made first because the path may name folders that do not exist yet,
        // as in the second-folder test.
        QDir().mkpath(QFileInfo(path).path());
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), path, QStringLiteral(".read ") + script});
        return sqlite.waitForFinished(30000) && sqlite.exitCode() == 0;
    }

    // An empty file is enough for the tests that need the backup file present.
    void placeBackupFile()
    {
        QDir(folder.path()).mkpath(QStringLiteral("Dados/SQL"));
        QFile backup(folder.path() + QStringLiteral("/Dados/SQL/ZOVE.mdf"));
        ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    }

    // Evaluates a host expression, keeps its printed output in shown and replaces events with
    // those raised since the last take.
    host::Evaluation run(const char* expression)
    {
        host::Evaluation evaluation = host::Evaluate(QString::fromLatin1(expression));
        shown << evaluation.output;   // the host prints what dialogs show on its command line
        events = GetFxMainWindow()->TakeEvents();
        return evaluation;
    }

    QString log() const { return readFile(folder.path() + QStringLiteral("/LogFile.txt")); }
    // Counts the message box lines with the given caption and text in the joined output; the
    // default caption is message 14, and an empty caption matches error boxes printed with no
    // caption.
    int boxesWith(const QString& text, const QString& caption = UtilMessage(14)) const
    {
        return shown.join(QString()).count(QStringLiteral("[message box] ") + caption + QStringLiteral(": ") + text);
    }
    // The dialog counts as shown when any output line names a dialog with caption message 14.
    bool dialogShown() const { return !shown.filter(QStringLiteral("[dialog] ") + UtilMessage(14)).isEmpty(); }

    // Every shell request in order; the install tests check each one and clear the list between
    // cases.
    QList<win::ShellRequest> launches;
    // Returned by the fake launcher; false makes every installer start fail.
    bool launcherStarts = true;
    // Events from the last run() only.
    QStringList events;
};

// ---- the dialog on its own -------------------------------------------------

struct KindCase {
    const char* kind;
    const char* server;          // DBServer stored
    int hint;
    const char* kindShown;       // the selected entry; empty for none
    bool databaseEnabled;
    bool databaseReadOnly;
    const char* serverShown;
    bool accountEnabled;
};

TEST_F(ConnectionAssistant, DialogShowsTheFieldsOfEachKind)
{
    // Upper-case MDB shows a read-only database with the standard Access file; SQLSERVER enables
    // the account; LOCALDB disables database and account and shows RI2022DE0 when no server is
    // stored; lower-case mdb selects no entry.
    const KindCase cases[] = {
        {"MDB", "srv", 24, "MDB", true, true, "", false},
        {"SQLSERVER", "srv", 16, "SQLSERVER", true, false, "srv", true},
        {"LOCALDB", "", 16, "LOCALDB", false, false, "RI2022DE0", false},
        {"LOCALDB", "OTHERDB", 16, "LOCALDB", false, false, "OTHERDB", false},
        {"mdb", "srv", 16, "", true, false, "", false},
    };
    // Set once so each case shows whether the dialog copies the account or leaves its fields
    // empty.
    SetDBUser(QStringLiteral("sa"));
    SetDBPass(QStringLiteral("pw"));
    for (const KindCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "/" + c.server);
        SetDatabase(QLatin1String(c.kind));
        SetDBServer(QLatin1String(c.server));
        DlgAssistenteConexao dialog;
        EXPECT_EQ(dialog.windowTitle(), UtilMessage(14));
        EXPECT_EQ(dialog.findChild<QComboBox*>("kind")->currentText(), QLatin1String(c.kindShown));
        EXPECT_EQ(dialog.findChild<QLabel*>("hint")->text(), UtilMessage(c.hint));
        auto* database = dialog.findChild<QLineEdit*>("database");
        EXPECT_EQ(database->isEnabled(), c.databaseEnabled);
        EXPECT_EQ(database->isReadOnly(), c.databaseReadOnly);
        if (c.databaseReadOnly) {
            // The read-only Access path is the network folder followed by VXDADOS.MDB.
            EXPECT_EQ(database->text(), GetNetworkVX() + QStringLiteral("VXDADOS.MDB"));
        }
        EXPECT_EQ(dialog.findChild<QLineEdit*>("server")->text(), QLatin1String(c.serverShown));
        auto* user = dialog.findChild<QLineEdit*>("user");
        auto* password = dialog.findChild<QLineEdit*>("password");
        EXPECT_EQ(user->isEnabled(), c.accountEnabled);
        EXPECT_EQ(password->isEnabled(), c.accountEnabled);
        EXPECT_EQ(user->text(), c.accountEnabled ? QStringLiteral("sa") : QString());
        EXPECT_EQ(password->text(), c.accountEnabled ? QStringLiteral("pw") : QString());
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        // Browse is on only for the exact text MDB, so the lower-case row has it off.
        EXPECT_EQ(dialog.findChild<QPushButton*>("browse")->isEnabled(), QLatin1String(c.kind) == QLatin1String("MDB"));
    }
}

TEST_F(ConnectionAssistant, DialogChoiceUsesBackslashesAndKeepsTheAccessFileBelowTheFolder)
{
    DlgAssistenteConexao dialog;
    auto* folderEdit = dialog.findChild<QLineEdit*>("dataFolder");
    folderEdit->setText(QStringLiteral("C:/Projetos/Dados"));
    // A new folder names the standard Access file in it.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("database")->text(), QStringLiteral("C:/Projetos/Dados\\DADOS\\MDB\\BASE.MDB"));
    ConnectionChoice choice = dialog.Choice();
    EXPECT_EQ(choice.kind, QStringLiteral("MDB"));
    EXPECT_EQ(choice.folder, QStringLiteral("C:\\Projetos\\Dados\\"));
    EXPECT_EQ(choice.database, QStringLiteral("DADOS\\MDB\\BASE.MDB"));
    EXPECT_TRUE(choice.server.isEmpty());

    // A file picked outside the folder stays whole (and will not connect).
    win::QueueAnswer(QStringLiteral("/elsewhere/x.mdb"));
    dialog.findChild<QPushButton*>("browse")->click();
    // Outside the folder no prefix is stripped; only the slashes are turned.
    EXPECT_EQ(dialog.Choice().database, QStringLiteral("\\elsewhere\\x.mdb"));

    dialog.findChild<QComboBox*>("kind")->setCurrentText(QStringLiteral("SQLSERVER"));
    dialog.findChild<QLineEdit*>("server")->setText(QStringLiteral("srv\\inst"));
    dialog.findChild<QLineEdit*>("database")->setText(QStringLiteral("PROJ"));
    dialog.findChild<QLineEdit*>("user")->setText(QStringLiteral("ana"));
    // A quote in the password is kept exactly as typed.
    dialog.findChild<QLineEdit*>("password")->setText(QStringLiteral("x'y"));
    choice = dialog.Choice();
    EXPECT_EQ(choice.kind, QStringLiteral("SQLSERVER"));
    EXPECT_EQ(choice.database, QStringLiteral("PROJ"));
    EXPECT_EQ(choice.server, QStringLiteral("srv\\inst"));
    EXPECT_EQ(choice.user, QStringLiteral("ana"));
    EXPECT_EQ(choice.password, QStringLiteral("x'y"));

    // Switching to LOCALDB drops the account and supplies the default server.
    dialog.findChild<QComboBox*>("kind")->setCurrentText(QStringLiteral("LOCALDB"));
    choice = dialog.Choice();
    EXPECT_EQ(choice.server, QStringLiteral("RI2022DE0"));
    EXPECT_TRUE(choice.user.isEmpty());
    EXPECT_TRUE(choice.password.isEmpty());
}

// ---- vxEditarConexao ----------------------------------------------------------

TEST_F(ConnectionAssistant, EditShowsTheDialogEvenWhenTheSettingsWork)
{
    // Connected beforehand, to show that the dialog still opens and that saving drops the existing
    // connection.
    ASSERT_TRUE(db().Connect());
    // Accepts the dialog as shown.
    win::QueueAnswer(QStringLiteral("ok"));
    const host::Evaluation evaluation = run("(vxEditarConexao)");
    EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(boxesWith(UtilMessage(22)), 1);
    // One begin/end pair around a successful database set.
    EXPECT_EQ(events, (QStringList{"begin", "database set", "end"}));
    // Saved as shown, with the folder in backslashes; the next use connects afresh.
    EXPECT_EQ(GetDatabase(), QStringLiteral("MDB"));
    EXPECT_EQ(GetNetworkVX(), backslashes(folder.path() + QLatin1Char('/')));
    EXPECT_EQ(GetDBName(), QStringLiteral("VXDADOS.MDB"));
    // No connection stays open after saving, so the next Connect uses the saved settings.
    EXPECT_EQ(db().Connection(), nullptr);
    EXPECT_TRUE(db().Connect());
}

TEST_F(ConnectionAssistant, EditCancelledLeavesTheSettingsFileUntouched)
{
    // The settings path is turned to slashes for QFile, and the file must match byte for byte
    // after the cancel.
    const QString before = readFile(SettingsFilePath().replace(QLatin1Char('\\'), QLatin1Char('/')));
    win::QueueAnswer(QStringLiteral("cancel"));
    run("(vxEditarConexao)");
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(readFile(SettingsFilePath().replace(QLatin1Char('\\'), QLatin1Char('/'))), before);
    EXPECT_EQ(boxesWith(UtilMessage(22)), 0);
    EXPECT_EQ(events, (QStringList{"begin", "database failed", "end"}));
}

TEST_F(ConnectionAssistant, SettingsThatDoNotConnectAreAskedForAgain)
{
    // The second folder holds the Access file that a new folder names.
    const QString second = folder.path() + QStringLiteral("/second");
    ASSERT_TRUE(buildSmall(second + QStringLiteral("/DADOS/MDB/BASE.MDB")));
    // The first try names a missing folder, which fails to connect and shows message 23; the ok
    // answers that box and the dialog opens again, this time with the second folder.
    win::QueueAnswer(QStringLiteral("dataFolder=") + folder.path() + QStringLiteral("/missing"));
    win::QueueAnswer(QStringLiteral("ok"));   // the message box
    win::QueueAnswer(QStringLiteral("dataFolder=") + second);
    run("(vxEditarConexao)");
    EXPECT_EQ(boxesWith(UtilMessage(23)), 1);
    EXPECT_EQ(boxesWith(UtilMessage(22)), 1);
    // The saved folder gets backslashes and a trailing one, and the database part is relative to
    // it.
    EXPECT_EQ(GetNetworkVX(), backslashes(second) + QLatin1Char('\\'));
    EXPECT_EQ(GetDBName(), QStringLiteral("DADOS\\MDB\\BASE.MDB"));
    EXPECT_EQ(events, (QStringList{"begin", "database set", "end"}));
}

TEST_F(ConnectionAssistant, GivingUpAfterAFailedTryPutsTheEarlierSettingsBack)
{
    // An earlier user that must come back when the edit is abandoned after a failed SQL Server
    // try.
    SetDBUser(QStringLiteral("old user"));
    // A single answer of key=value pairs fills several dialog fields at once.
    win::QueueAnswer(QStringLiteral("kind=SQLSERVER;server=nowhere.invalid;user=ana;password=pw"));
    win::QueueAnswer(QStringLiteral("ok"));   // the message box
    win::QueueAnswer(QStringLiteral("cancel"));
    run("(vxEditarConexao)");
    EXPECT_EQ(boxesWith(UtilMessage(23)), 1);
    EXPECT_EQ(GetDatabase(), QStringLiteral("MDB"));
    EXPECT_EQ(GetDBUser(), QStringLiteral("old user"));
    // Password, server and folder return to their earlier values, so the original settings connect
    // again below.
    EXPECT_EQ(GetDBPass(), QString());
    EXPECT_EQ(GetDBServer(), QString());
    EXPECT_EQ(GetNetworkVX(), folder.path() + QLatin1Char('/'));
    EXPECT_EQ(events, (QStringList{"begin", "database failed", "end"}));
    EXPECT_TRUE(db().Connect());
}

TEST_F(ConnectionAssistant, PasswordIsNeitherShownNorLogged)
{
    // An unreachable SQL Server makes the connection fail, so the password passes through the
    // dialog, the error box, the output and the log.
    SetDatabase(QStringLiteral("SQLSERVER"));
    SetDBServer(QStringLiteral("nowhere.invalid"));
    SetDBUser(QStringLiteral("sa"));
    SetDBPass(QStringLiteral("s3cr3t-pw"));
    win::QueueAnswer(QStringLiteral("ok"));
    win::QueueAnswer(QStringLiteral("ok"));   // the message box
    win::QueueAnswer(QStringLiteral("cancel"));
    const host::Evaluation evaluation = run("(vxEditarConexao)");
    // All three answers are used: the first dialog, the error box and the second dialog.
    EXPECT_EQ(win::PendingAnswers(), 0);
    EXPECT_EQ(boxesWith(UtilMessage(23)), 1);
    const QString everything = shown.join(QString()) + evaluation.output + log();
    EXPECT_FALSE(everything.contains(QStringLiteral("s3cr3t-pw")));
    // The password field is echoed as hidden while the user name is shown.
    EXPECT_TRUE(shown.join(QString()).contains(QStringLiteral("edit password: (hidden)")));
    EXPECT_TRUE(shown.join(QString()).contains(QStringLiteral("edit user: sa")));
    // Cancelling keeps the stored password unchanged.
    EXPECT_EQ(GetDBPass(), QStringLiteral("s3cr3t-pw"));
}

// ---- vxAssistenteConexao ------------------------------------------------------

TEST_F(ConnectionAssistant, WithoutTheBackupFileWorkingSettingsNeedNoDialog)
{
    // Without the backup file nothing is installed or attached: message 65 appears once, the
    // settings connect and no dialog opens.
    const host::Evaluation evaluation = run("(vxAssistenteConexao)");
    EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
    EXPECT_EQ(boxesWith(UtilMessage(65)), 1);
    EXPECT_FALSE(dialogShown());
    EXPECT_TRUE(launches.isEmpty());
    EXPECT_EQ(events, (QStringList{"begin", "database set", "end"}));
    EXPECT_TRUE(log().contains(QStringLiteral("Checking backup file:") + BackupFilePath()));
    EXPECT_FALSE(log().contains(QStringLiteral("Backup file found")));
    EXPECT_NE(db().Connection(), nullptr);   // connected with the settings as they were
}

TEST_F(ConnectionAssistant, WithoutTheBackupFileBrokenSettingsOpenTheDialog)
{
    // A missing database file breaks the settings, so the dialog opens after message 65.
    SetDBName(QStringLiteral("NONE.MDB"));
    win::QueueAnswer(QStringLiteral("cancel"));
    run("(vxAssistenteConexao)");
    EXPECT_EQ(boxesWith(UtilMessage(65)), 1);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(events, (QStringList{"begin", "database failed", "end"}));
}

// Registry contents for one run and the installers that run should then launch.
struct EvidenceCase {
    const char* parentInstance;   // null: value absent
    const char* nativeClient;     // null: key absent
    bool installLocalDb;
    bool installNativeClient;
};

TEST_F(ConnectionAssistant, InstallersRunOnlyWithoutTheirRegistryEvidence)
{
    // Matching of the parent instance ignores case; an absent value or another instance launches
    // the LocalDB installer; native client version 11.0.7001.0 or an absent key launches its
    // installer, while 11.0.2100.60 does not.
    const EvidenceCase cases[] = {
        {"MSSQL12E.LOCALDB", "11.0.2100.60", false, false},
        {"mssql12e.localdb", "11.0.2100.60", false, false},
        {nullptr, nullptr, true, true},
        {"MSSQL13E.LOCALDB", "11.0.7001.0", true, true},
        {"MSSQL12E.LOCALDB", "11.0.7001.0", false, true},
    };
    placeBackupFile();
    // Set before the loop so every case runs with the same instance-start setting.
    qputenv("VX_FAKE_LOCALDB_START", "89C50116");
    // Expected msiexec parameters, built from the install location set in SetUp.
    const QString localDb = QStringLiteral(
        "/qn /i \"C:\\Orvat\\Program\\LocalDB\\SqlLocalDB.msi\" ALLUSERS=1 IACCEPTSQLLOCALDBLICENSETERMS=YES");
    const QString nativeClient = QStringLiteral(
        "/qn /i \"C:\\Orvat\\Program\\LocalDB\\sqlncli.msi\" IACCEPTSQLNCLILICENSETERMS=YES "
        "APPGUID={0DE1F3DB-065F-43fA-8D32-CCED5084F0CA}");
    for (const EvidenceCase& c : cases) {
        SCOPED_TRACE(std::string(c.parentInstance ? c.parentInstance : "-") + "/" + (c.nativeClient ? c.nativeClient : "-"));
        writeRegistry(c.parentInstance ? QString::fromLatin1(c.parentInstance) : QString(),
                      c.nativeClient ? QString::fromLatin1(c.nativeClient) : QString());
        // Launches and shown output are cleared so each case counts only its own run; the log is
        // not cleared, so the log checks after the loop cover all cases.
        launches.clear();
        shown.clear();
        const host::Evaluation evaluation = run("(vxAssistenteConexao)");
        QStringList expected;
        if (c.installLocalDb)
            expected << localDb;
        if (c.installNativeClient)
            expected << nativeClient;
        QStringList parameters;
        for (const win::ShellRequest& request : launches) {
            parameters << request.parameters;
            // Each launch must be an elevated, hidden msiexec run that is waited for.
            EXPECT_EQ(request.verb, QStringLiteral("runas"));
            EXPECT_EQ(request.file, QStringLiteral("msiexec"));
            EXPECT_EQ(request.show, win::SW_HIDE);
            EXPECT_TRUE(request.waitForExit);
        }
        EXPECT_EQ(parameters, expected);
        EXPECT_EQ(evaluation.output.contains(UtilMessage(200)), c.installLocalDb);
        EXPECT_EQ(evaluation.output.contains(UtilMessage(201)), c.installNativeClient);
        // The instance does not start: reported, then the connection is checked as usual.
        EXPECT_TRUE(evaluation.output.contains(UtilMessage(205) + QLatin1Char('\n')));
        EXPECT_EQ(boxesWith(UtilMessage(65)), 1);
        EXPECT_FALSE(dialogShown());
    }
    EXPECT_TRUE(log().contains(QStringLiteral("Backup file found")));
    EXPECT_TRUE(log().contains(QStringLiteral("LOCALDB not found")));
    EXPECT_TRUE(log().contains(QStringLiteral("SQLNCLI not found")));
    EXPECT_TRUE(log().contains(QStringLiteral("Failed to start LOCALDB")));
}

TEST_F(ConnectionAssistant, InstallersThatCannotStartAreReportedAndTheBootstrapGoesOn)
{
    placeBackupFile();
    // With neither value present both installers are tried, and the launcher makes both fail.
    writeRegistry(QString(), QString());
    launcherStarts = false;
    const host::Evaluation evaluation = run("(vxAssistenteConexao)");
    EXPECT_EQ(launches.size(), 2);
    EXPECT_TRUE(evaluation.output.contains(UtilMessage(207) + QLatin1Char('\n')));
    EXPECT_TRUE(evaluation.output.contains(UtilMessage(206) + QLatin1Char('\n')));
    EXPECT_TRUE(evaluation.output.contains(UtilMessage(202) + QLatin1Char('\n')));
    // The bootstrap still goes on to start the instance, as this log line shows.
    EXPECT_TRUE(log().contains(QStringLiteral("LOCALDB Started")));
}

TEST_F(ConnectionAssistant, StartedInstanceWithAnotherKindAttachesNothing)
{
    placeBackupFile();
    // The kind stays MDB, so no attach batch runs after the instance starts, which the absent
    // DECLARE @PathIni statement shows.
    const QStringList& statements = traceStatements();
    const host::Evaluation evaluation = run("(vxAssistenteConexao)");
    EXPECT_TRUE(evaluation.output.contains(UtilMessage(202) + QLatin1Char('\n')));
    EXPECT_TRUE(evaluation.output.contains(UtilMessage(203) + QLatin1Char('\n')));
    EXPECT_TRUE(log().contains(QStringLiteral("Restoring database. path: ") + SqlDataFolder()
                               + QStringLiteral(" DB=RI2022DE0 MDF=ZOVE")));
    EXPECT_TRUE(statements.filter(QStringLiteral("DECLARE @PathIni")).isEmpty());
    EXPECT_EQ(boxesWith(QStringLiteral("Connection Error"), QString()), 0);
    EXPECT_EQ(boxesWith(UtilMessage(65)), 1);
    // Two begins: an inner pair closes before the database set, then the outer pair ends.
    EXPECT_EQ(events, (QStringList{"begin", "begin", "end", "database set", "end"}));
}

TEST_F(ConnectionAssistant, UnreachableLocalDbServerIsShownAndTheDialogFollows)
{
    placeBackupFile();
    // With LOCALDB as the kind the attach step runs, and its connection error box appears once
    // with a code before the dialog opens.
    SetDatabase(QStringLiteral("LOCALDB"));
    win::QueueAnswer(QStringLiteral("cancel"));
    const host::Evaluation evaluation = run("(vxAssistenteConexao)");
    EXPECT_EQ(boxesWith(QStringLiteral("Connection Error\nCode = "), QString()), 1);
    EXPECT_TRUE(evaluation.output.contains(UtilMessage(203) + QLatin1Char('\n')));
    EXPECT_EQ(boxesWith(UtilMessage(65)), 1);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(events, (QStringList{"begin", "begin", "end", "database failed", "end"}));
}

// ---- the attach batch ---------------------------------------------------------

TEST_F(ConnectionAssistant, AttachBatchQuotesTheFolderAndNamesTheDatabase)
{
    // The folder holds an apostrophe, which the batch doubles inside its string literal; the whole
    // batch is a single line.
    const QString batch = AttachBatch(QStringLiteral("C:\\O'Brien\\Dados\\SQL\\"), QStringLiteral("RI2022DE0"),
                                      QStringLiteral("ZOVE"));
    EXPECT_TRUE(batch.startsWith(QStringLiteral("DECLARE @PathIni  varchar(512) = 'C:\\O''Brien\\Dados\\SQL\\', "
                                                "@NameDB     varchar(128) ='RI2022DE0', @NameMdf    varchar(128) ='ZOVE', "
                                                "@LogicalNameData varchar(128), @LogicalNameLog  varchar(128), "
                                                "@PathMdf         varchar(512), @Script\t\t   nvarchar(1000) IF ( EXISTS")));
    EXPECT_TRUE(batch.contains(QStringLiteral("SET @Script = 'DROP DATABASE ' + @NameDB EXEC sp_executesql @Script END END IF ( NOT EXISTS")));
    EXPECT_TRUE(batch.contains(QStringLiteral("SET @PathMdf =(@PathIni + @NameMdf +  '.mdf') ")));
    // The built file path is quoted again inside the dynamic script.
    EXPECT_TRUE(batch.contains(QStringLiteral("REPLACE(@PathMdf, '''', '''''')")));
    EXPECT_TRUE(batch.endsWith(QStringLiteral("FOR ATTACH;' EXEC sp_executesql @Script END END")));
    EXPECT_FALSE(batch.contains(QLatin1Char('\n')));
}

TEST_F(ConnectionAssistant, AttachRefusesADatabaseNameThatIsNotPlain)
{
    SetDatabase(QStringLiteral("LOCALDB"));
    // A name holding a separator and a second statement is refused without showing any connection
    // error box.
    EXPECT_FALSE(AttachProjectDatabase(SqlDataFolder(), QStringLiteral("X; DROP DATABASE Y"), QStringLiteral("ZOVE")));
    EXPECT_EQ(boxesWith(QStringLiteral("Connection Error"), QString()), 0);
}

TEST(ConnectionError, TextNamesCodeMeaningSourceAndDescription)
{
    // The HRESULT is given unsigned and shows as signed decimal: 0x80040E4D is 2147749453, and
    // subtracting 2^32 gives -2147217843.
    const ado::ComError error(static_cast<ado::HRESULT>(0x80040E4Du), QStringLiteral("login failed"), QStringLiteral("ODBC"));
    EXPECT_EQ(ConnectionErrorText(error), QStringLiteral("Connection Error\nCode = -2147217843\nCode meaning = IDispatch error #3149"
                                                         "\nSource = ODBC\nDescription = login failed"));
}

}  // namespace
