#pragma once
// What a PostgreSQL connection needs beyond Qt's driver: the state of the link
// to the server, the catalogue in the project's names, and the reading of values
// as the project's other databases give them.
#include <QSqlDatabase>
#include <QSqlField>
#include <QString>
#include <QStringList>

namespace ado {

struct CatalogColumn;
struct CatalogIndex;

// The libpq connection under an open QPSQL one has failed (server gone, network cut).
bool PostgresConnectionLost(const QSqlDatabase& database);

// Unquoted names are kept in lower case by the server while the project writes
// them in upper case: tables and result columns are reported in upper case.
QStringList PostgresTables(const QSqlDatabase& database);
QList<CatalogColumn> PostgresColumns(const QSqlDatabase& database, const QString& table);
QList<CatalogIndex> PostgresIndexes(const QSqlDatabase& database, const QString& table);

// BIT columns are SMALLINT on the server (the texts insert 0 and 1, which a
// boolean column refuses); they read back as booleans, like BIT on the other kinds.
bool IsPostgresBitColumn(const QSqlField& field);

}  // namespace ado
