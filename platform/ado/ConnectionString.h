#pragma once
// How a provider connection string maps to a Qt SQL driver and its settings.
#include <QString>

namespace ado {

struct DriverTarget {
    QString driver;          // "QSQLITE" or "QODBC"; empty when no provider is recognised
    QString databaseName;    // the SQLite file, or the ODBC connection string
    QString user;            // from the string (User ID), when the caller gives none
};

DriverTarget MapConnectionString(const QString& connectionString);

}  // namespace ado
