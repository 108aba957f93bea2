/*
 * Maps a provider connection string to the Qt driver name and the settings that driver needs. The
 * string is split into lowercased keys, and the provider value picks one of three forms: an Access
 * provider becomes a SQLite file path, a SQL Server provider becomes a FreeTDS ODBC string with
 * the server's user, and PostgreSQL gets its database, user, host and port. Any other provider
 * leaves the driver empty, which callers treat as unrecognised.
 */
#include "platform/ado/ConnectionString.h"

#include "platform/win/Folders.h"

#include <QHash>
#include <QStringList>

namespace ado {
namespace {

// "Key=Value;..." with keys compared ignoring case; the last of a key wins.
QHash<QString, QString> parseParts(const QString& text)
{
    QHash<QString, QString> parts;
    for (const QString& piece : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int equals = piece.indexOf(QLatin1Char('='));
        // Pieces without "=", or with an empty key, are skipped; "Provider=X;junk;=v" keeps only
        // the provider.
        if (equals <= 0)
            continue;
        // The value is everything after the first "=", so a value may itself contain "=".
        parts.insert(piece.left(equals).trimmed().toLower(), piece.mid(equals + 1).trimmed());
    }
    return parts;
}

// An ODBC attribute value in braces, so ";" or "}" inside it cannot end it early.
QString odbcValue(const QString& value)
{
    // For example a}b becomes {a}}b}.
    QString escaped = value;
    escaped.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

QString odbcString(const QHash<QString, QString>& parts)
{
    // "Data Source" is preferred over "Server"; "host,1433" gives SERVER={host} and PORT={1433}.
    QString server = parts.value(QStringLiteral("data source"), parts.value(QStringLiteral("server")));
    QString port;
    const int comma = server.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    const QString database = parts.value(QStringLiteral("initial catalog"), parts.value(QStringLiteral("database")));
    QString text = QStringLiteral("DRIVER={FreeTDS};SERVER=") + odbcValue(server);
    if (!port.isEmpty())
        text += QStringLiteral(";PORT=") + odbcValue(port);
    if (!database.isEmpty())
        text += QStringLiteral(";DATABASE=") + odbcValue(database);
    return text + QStringLiteral(";TDS_Version=7.4;");
}

}  // namespace

DriverTarget MapConnectionString(const QString& connectionString)
{
    const QHash<QString, QString> parts = parseParts(connectionString);
    // The provider is lowercased, so the prefix tests ignore case, and a version suffix such as
    // ".12.0" still matches.
    const QString provider = parts.value(QStringLiteral("provider")).toLower();
    DriverTarget target;
    if (provider.startsWith(QLatin1String("microsoft.ace.oledb"))) {
        target.driver = QStringLiteral("QSQLITE");
        // The file path is converted to the platform's native form before SQLite opens it.
        target.databaseName = win::ToNativePath(parts.value(QStringLiteral("data source")));
    } else if (provider.startsWith(QLatin1String("sqloledb")) || provider.startsWith(QLatin1String("sqlncli"))) {
        target.driver = QStringLiteral("QODBC");
        target.databaseName = odbcString(parts);
        target.user = parts.value(QStringLiteral("user id"));
    } else if (provider == kPostgresProvider.toLower()) {
        target.driver = QStringLiteral("QPSQL");
        target.databaseName = parts.value(QStringLiteral("database"));
        target.user = parts.value(QStringLiteral("user id"));
        target.host = parts.value(QStringLiteral("server"));
        // host:port; an IPv6 address takes a port only in brackets ("[::1]:5432").
        const int colon = target.host.lastIndexOf(QLatin1Char(':'));
        const bool bareIpv6 = target.host.count(QLatin1Char(':')) > 1 && !target.host.startsWith(QLatin1Char('['));
        if (colon > target.host.lastIndexOf(QLatin1Char(']')) && !bareIpv6) {
            bool number = false;
            const int port = target.host.mid(colon + 1).toInt(&number);
            // A port that is not a number from 1 to 65535, as in "db:x", leaves the host whole and
            // the port -1.
            if (number && port > 0 && port < 65536) {
                target.port = port;
                target.host.truncate(colon);
            }
        }
        // The brackets are stripped whether or not a port followed, so "[::1]:5432" ends as host
        // ::1.
        if (target.host.startsWith(QLatin1Char('[')) && target.host.endsWith(QLatin1Char(']')))
            target.host = target.host.mid(1, target.host.size() - 2);
    }
    return target;
}

}  // namespace ado
