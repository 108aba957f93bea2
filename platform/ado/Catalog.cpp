#include "platform/ado/Catalog.h"

#include "platform/ado/ComError.h"
#include "platform/ado/PostgresDialect.h"
#include "platform/ado/SqliteDialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ado {

Connection& Catalog::requireConnection() const
{
    if (!connection_ || connection_->State() != adStateOpen)
        throw ComError(E_ADO_OBJECTCLOSED, QStringLiteral("The catalog has no open connection."), kSourceAdo);
    return *connection_;
}

QStringList Catalog::Tables() const
{
    Connection& connection = requireConnection();
    if (connection.IsPostgres())
        return PostgresTables(connection.Database());
    if (!connection.IsSqlite())
        return connection.Database().tables(QSql::Tables);
    QStringList names;
    const StatementResult result = connection.Run(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    for (const QVector<QVariant>& row : result.rows)
        names << row.at(0).toString();
    return names;
}

QList<CatalogColumn> Catalog::Columns(const QString& table) const
{
    Connection& connection = requireConnection();
    if (connection.IsPostgres())
        return PostgresColumns(connection.Database(), table);
    QList<CatalogColumn> columns;
    if (connection.IsSqlite()) {
        QSqlQuery query(connection.Database());
        QString name = table;
        name.replace(QLatin1String("\""), QLatin1String("\"\""));
        if (!query.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(name)))
            throw ComError(DB_E_ERRORSINCOMMAND, query.lastError().databaseText(), kSourceSqlite);
        while (query.next())
            columns.append({query.value(1).toString(), DeclaredSize(query.value(2).toString()), query.value(2).toString()});
        return columns;
    }
    const StatementResult result = connection.Run(
        QStringLiteral("SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH, DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS "
                       "WHERE TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
        {table});
    for (const QVector<QVariant>& row : result.rows) {
        // A NULL maximum length gives size 0 and the bare type; otherwise the length is appended
        // to the type, so CHAR with 50 gives CHAR(50).
        const long size = row.at(1).isNull() ? 0 : row.at(1).toLongLong();
        const QString type = row.at(2).toString();
        columns.append({row.at(0).toString(), size, size > 0 ? QStringLiteral("%1(%2)").arg(type).arg(size) : type});
    }
    return columns;
}

QList<CatalogIndex> Catalog::Indexes(const QString& table) const
{
    Connection& connection = requireConnection();
    if (connection.IsPostgres())
        return PostgresIndexes(connection.Database(), table);
    // Any other driver raises an argument error instead of returning an empty list.
    if (!connection.IsSqlite())
        throw ComError(E_ADO_BADARGUMENT, QStringLiteral("Indexes are read from SQLite and PostgreSQL databases only."),
                       kSourceAdo);
    return SqliteIndexes(connection.Database(), table);
}

}  // namespace ado
