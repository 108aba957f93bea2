/*
 * Prepares the LocalDB project database on first run. Paths come from the settings, and installed
 * components are detected by exact registry values under HKEY_LOCAL_MACHINE. The two packages are
 * installed through msiexec. Attaching checks the database name, builds the batch, points the
 * shared CDBConnection at the LocalDB server and runs the batch there, in that order.
 */
#include "src/db/LocalDbBootstrap.h"

#include "platform/ado/ComError.h"
#include "platform/host/FxMainWindow.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Registry.h"
#include "platform/win/ShellExecute.h"
#include "src/db/DBConnection.h"
#include "src/db/Query.h"
#include "src/module/Log.h"
#include "src/settings/Settings.h"

namespace {

const QString kLocalDbKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Microsoft SQL Server Local DB\\Installed Versions\\12.0");
const QString kNativeClientKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Microsoft SQL Server Native Client 11.0\\CurrentVersion");

// A missing key or value, a read error or a different text all give false; the match ignores case.
bool registryTextIs(const QString& key, const QString& name, const QString& expected)
{
    QString text;
    return win::RegistryReadText(win::HKEY_LOCAL_MACHINE, key, name, text) == win::ERROR_SUCCESS
        && text.compare(expected, Qt::CaseInsensitive) == 0;
}

// Gives /qn /i, then the quoted path Location + package, then the switches, which start with their
// own space. The quotes keep a path with spaces whole.
QString installerParameters(const QString& package, const QString& switches)
{
    return QStringLiteral("/qn /i \"") + GetLocation() + package + QLatin1Char('"') + switches;
}

}  // namespace

// Ends with a backslash, which the attach batch relies on when it appends the file name to this
// folder.
QString SqlDataFolder() { return GetNetworkVX() + QStringLiteral("Dados\\SQL\\"); }

QString BackupFilePath() { return SqlDataFolder() + QStringLiteral("ZOVE") + QStringLiteral(".mdf"); }

QString LocalDbInstallerParameters()
{
    return installerParameters(QStringLiteral("Program\\LocalDB\\SqlLocalDB.msi"),
                               QStringLiteral(" ALLUSERS=1 IACCEPTSQLLOCALDBLICENSETERMS=YES"));
}

QString NativeClientInstallerParameters()
{
    return installerParameters(
        QStringLiteral("Program\\LocalDB\\sqlncli.msi"),
        QStringLiteral(" IACCEPTSQLNCLILICENSETERMS=YES APPGUID={0DE1F3DB-065F-43fA-8D32-CCED5084F0CA}"));
}

// Any other parent instance or version, such as a newer Native Client, counts as not installed.
bool LocalDbInstalled()
{
    return registryTextIs(kLocalDbKey, QStringLiteral("ParentInstance"), QStringLiteral("MSSQL12E.LOCALDB"));
}

bool NativeClientInstalled()
{
    return registryTextIs(kNativeClientKey, QStringLiteral("Version"), QStringLiteral("11.0.2100.60"));
}

bool RunInstaller(const QString& parameters)
{
    win::ShellRequest request;
    // runas asks Windows for elevation, and waitForExit makes the call return only once msiexec
    // has ended.
    request.verb = QStringLiteral("runas");
    request.file = QStringLiteral("msiexec");
    request.parameters = parameters;
    request.show = win::SW_HIDE;
    request.waitForExit = true;
    return win::ShellExecute(request);
}

// The first block drops a registered database whose recorded file no longer exists. That lets the
// second block register it afresh, which it does only when folder + name + .mdf exists. The name
// is matched bare or in brackets and placed unquoted in the DROP and CREATE statements.
QString AttachBatch(const QString& sqlDataFolder, const QString& databaseName, const QString& fileBaseName)
{
    // The folder comes from the settings and the user: it is escaped as a literal,
    // and escaped again where the dynamic statement quotes it.
    return QStringLiteral("DECLARE @PathIni  varchar(512) = '") + EscapeQuotes(sqlDataFolder) + QStringLiteral("', ")
        + QStringLiteral("@NameDB     varchar(128) ='") + EscapeQuotes(databaseName) + QStringLiteral("', ")
        + QStringLiteral("@NameMdf    varchar(128) ='") + EscapeQuotes(fileBaseName) + QStringLiteral("', ")
        + QStringLiteral("@LogicalNameData varchar(128), ") + QStringLiteral("@LogicalNameLog  varchar(128), ")
        + QStringLiteral("@PathMdf         varchar(512), ") + QStringLiteral("@Script\t\t   nvarchar(1000) ")
        + QStringLiteral("IF ( EXISTS (SELECT name FROM master.dbo.sysdatabases WHERE ('[' + name + ']' = @NameDB OR name = @NameDB) ) ) BEGIN ")
        + QStringLiteral("DECLARE @result INT ")
        + QStringLiteral("DECLARE @query varchar(512) = (SELECT [filename] FROM master.dbo.sysdatabases WHERE ([name] = @NameDB OR name = @NameDB)) ")
        + QStringLiteral("EXEC master.dbo.xp_fileexist @query, @result OUTPUT ")
        + QStringLiteral("IF ( CAST(@result AS BIT) = 0) BEGIN ")
        + QStringLiteral("SET @Script = 'DROP DATABASE ' + @NameDB ")
        + QStringLiteral("EXEC sp_executesql @Script END END ")
        + QStringLiteral("IF ( NOT EXISTS (SELECT name FROM master.dbo.sysdatabases WHERE ('[' + name + ']' = @NameDB OR name = @NameDB) ) ) BEGIN ")
        + QStringLiteral("SET @PathMdf =(@PathIni + @NameMdf +  '.mdf') ")
        + QStringLiteral("DECLARE @res INT ")
        + QStringLiteral("EXEC master.dbo.xp_fileexist @PathMdf, @res OUTPUT ")
        + QStringLiteral("IF ( CAST(@res AS BIT) = 1) BEGIN ")
        + QStringLiteral("SET @Script = 'CREATE DATABASE ' + @NameDB + ' ON (FILENAME = ''' + REPLACE(@PathMdf, '''', '''''') + ''') FOR ATTACH;' ")
        + QStringLiteral("EXEC sp_executesql @Script END END");
}

QString ConnectionErrorText(const ado::ComError& error)
{
    return QStringLiteral("Connection Error\nCode = ") + QString::number(error.Error())
        + QStringLiteral("\nCode meaning = ") + error.ErrorMessage() + QStringLiteral("\nSource = ") + error.Source()
        + QStringLiteral("\nDescription = ") + error.Description();
}

bool OpenServerConnection()
{
    FxModuleWork work;
    // MDB and SQLSERVER projects are refused. Only LOCALDB gets a connection string, one naming
    // the server but no database; any other kind passes an empty one.
    const QString kind = GetDatabase();
    if (kind == QLatin1String("MDB") || kind == QLatin1String("SQLSERVER"))
        return false;
    const QString connectionString = kind == QLatin1String("LOCALDB")
        ? QStringLiteral("Provider=SQLNCLI11;Server=(localdb)\\MSSQLLocalDB;Integrated Security=SSPI;")
        : QString();
    CDBConnection& db = CDBConnection::Instance();
    try {
        // Only an exception reaches the lines below: a ComError is shown in a box, anything else
        // is dropped silently.
        return db.OpenWith(connectionString);
    } catch (const ado::ComError& error) {
        win::MessageBox(ConnectionErrorText(error), QString(), win::MB_OK);
    } catch (...) {
    }
    // The never-opened object is not kept: the next use connects from the settings.
    db.Close();
    return false;
}

bool AttachProjectDatabase(const QString& sqlDataFolder, const QString& databaseName, const QString& fileBaseName)
{
    // The request is logged before the name check, so a rejected name still appears in the log.
    // The check comes before connecting, so no connection is opened for such a name.
    WriteLog(QStringLiteral("Restoring database. path: ") + sqlDataFolder + QStringLiteral(" DB=") + databaseName
             + QStringLiteral(" MDF=") + fileBaseName);
    // The name is placed in dynamic SQL unquoted: only a plain name may go there.
    if (!IsPlainIdentifier(databaseName))
        return false;
    const QString batch = AttachBatch(sqlDataFolder, databaseName, fileBaseName);
    if (!OpenServerConnection())
        return false;
    // There is no upgrade retry because the batch works on the server, not on the project schema.
    // True means the batch ran, including when there was no data file to attach.
    return CDBConnection::Instance().Execute(batch, false);
}
