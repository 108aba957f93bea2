/*
 * Derives the ConnectionSpec from the stored settings. Each database kind has one branch, which
 * sets the connection string and the shown name and decides whether the user and password are
 * kept.
 */
#include "src/db/ConnectionSpec.h"

#include "platform/ado/ConnectionString.h"
#include "platform/win/Folders.h"
#include "src/settings/Settings.h"

ConnectionSpec BuildConnectionSpec()
{
    ConnectionSpec target;
    target.kind = GetDatabase();
    target.user = GetDBUser();
    target.password = GetDBPass();
    if (target.kind == QLatin1String("MDB")) {
        // Folder and name are concatenated with no separator added, so the folder setting must
        // carry any trailing separator.
        target.accessFile = GetNetworkVX() + GetDBName();
        target.connectionString = QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=") + target.accessFile
            + QStringLiteral(";Persist Security Info=False");
        target.user.clear();
        target.password.clear();
        target.shownName = win::ToNativePath(target.accessFile);
    } else if (target.kind == QLatin1String("SQLSERVER")) {
        // The password goes to Open, never into the string.
        target.connectionString = QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True") + QStringLiteral(";User ID=")
            + target.user + QStringLiteral(";Initial Catalog=") + GetDBName() + QStringLiteral(";Data Source=") + GetDBServer();
        target.shownName = GetDBName() + QStringLiteral(" (") + GetDBServer() + u')';
    } else if (target.kind == QLatin1String("PGSQL")) {
        // As for SQL Server, the password goes to Open, never into the string.
        target.connectionString = QStringLiteral("Provider=") + ado::kPostgresProvider + QStringLiteral(";Server=")
            + GetDBServer() + QStringLiteral(";Database=") + GetDBName() + QStringLiteral(";User ID=") + target.user;
        target.shownName = GetDBName() + QStringLiteral(" (") + GetDBServer() + u')';
    } else if (target.kind == QLatin1String("LOCALDB")) {
        // For this kind the DBServer setting holds the database name; when it is empty, the
        // version tag is used.
        const QString database = GetDBServer().isEmpty() ? GetVersionTag() : GetDBServer();
        target.connectionString = QStringLiteral("Provider=SQLNCLI11;Server=(localdb)\\") + kLocalDbInstance
            + QStringLiteral(";Database=") + database + QStringLiteral(";Integrated Security=SSPI;");
        target.shownName = database + QStringLiteral(" ((localdb)\\") + kLocalDbInstance + u')';
        // Integrated security is used, so no account is kept; Access and unrecognised kinds drop
        // it too.
        target.user.clear();
        target.password.clear();
    } else {
        target.user.clear();
        target.password.clear();
    }
    return target;
}
