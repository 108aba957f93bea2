#pragma once
// How a provider connection string maps to a Qt SQL driver and its settings.
#include <QString>

namespace ado {

struct DriverTarget {
    QString driver;          // "QSQLITE", "QODBC" or "QPSQL"; empty when no provider is recognised
    QString databaseName;    // the SQLite file, the ODBC connection string or the PostgreSQL database
    QString user;            // from the string (User ID), when the caller gives none
    QString host;            // PostgreSQL: the server's host name or address
    int port = -1;           // PostgreSQL: the server's port; -1 for the default
};

// The provider name of a PostgreSQL connection string:
// "Provider=PostgreSQL;Server=host[:port];Database=name;User ID=user".
inline const QString kPostgresProvider = QStringLiteral("PostgreSQL");

DriverTarget MapConnectionString(const QString& connectionString);

}  // namespace ado
