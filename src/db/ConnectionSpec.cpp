#include "src/db/ConnectionSpec.h"

#include "src/settings/Settings.h"

ConnectionSpec BuildConnectionSpec()
{
    ConnectionSpec spec;
    spec.kind = GetDatabase();
    spec.user = GetDBUser();
    spec.password = GetDBPass();
    if (spec.kind == QLatin1String("MDB")) {
        spec.accessFile = GetNetworkVX() + GetDBName();
        spec.connectionString = QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=") + spec.accessFile
            + QStringLiteral(";Persist Security Info=False");
        spec.user.clear();
        spec.password.clear();
    } else if (spec.kind == QLatin1String("SQLSERVER")) {
        // The password goes to Open, never into the string.
        spec.connectionString = QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True") + QStringLiteral(";User ID=")
            + spec.user + QStringLiteral(";Initial Catalog=") + GetDBName() + QStringLiteral(";Data Source=") + GetDBServer();
    } else if (spec.kind == QLatin1String("LOCALDB")) {
        const QString database = GetDBServer().isEmpty() ? GetVersionTag() : GetDBServer();
        spec.connectionString = QStringLiteral("Provider=SQLNCLI11;Server=(localdb)\\") + kLocalDbInstance
            + QStringLiteral(";Database=") + database + QStringLiteral(";Integrated Security=SSPI;");
        spec.user.clear();
        spec.password.clear();
    } else {
        spec.user.clear();
        spec.password.clear();
    }
    return spec;
}
