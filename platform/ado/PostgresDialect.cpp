/*
 * Answers what a QPSQL connection cannot tell by itself: whether the libpq link under it still
 * works, and the tables, columns and indexes of the current schema under upper-case names. Each
 * catalogue function sends one query through run, which raises ComError on failure, then folds the
 * rows into the project's catalogue records.
 */
#include "platform/ado/PostgresDialect.h"

#include "platform/ado/Catalog.h"
#include "platform/ado/ComError.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>

namespace ado {
namespace {

constexpr int kSmallintOid = 21;
// Prepares sql, binds values in order to its placeholders and executes it. A failed prepare skips
// the execution, so either failure raises ComError with the server's message. The query is
// forward-only because each caller here reads its rows once, front to back.
QSqlQuery run(const QSqlDatabase& database, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    bool ran = query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!ran || !query.exec())
        throw ComError(DB_E_ERRORSINCOMMAND, query.lastError().databaseText(), kSourcePostgres);
    return query;
}

}  // namespace

bool PostgresConnectionLost(const QSqlDatabase& database)
{
    // A missing driver, or a handle that is not a libpq connection, counts as lost, so the cast
    // below only runs on a PGconn* handle.
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return true;
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    // A null connection is lost too; otherwise any status other than CONNECTION_OK reports a lost
    // link.
    return !connection || PQstatus(connection) != CONNECTION_OK;
}

QStringList PostgresTables(const QSqlDatabase& database)
{
    // Only ordinary tables of the current schema, sorted by name; views and tables of other
    // schemas are left out.
    QSqlQuery query = run(database,
                          QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                                         "AND table_type = 'BASE TABLE' ORDER BY table_name"),
                          {});
    QStringList names;
    while (query.next())
        names << query.value(0).toString().toUpper();
    return names;
}

QList<CatalogColumn> PostgresColumns(const QSqlDatabase& database, const QString& table)
{
    // format_type gives the declared type with its modifier, such as character varying(50); the
    // join to pg_attribute by schema-qualified regclass and column name supplies the type id and
    // modifier that it needs. lower(?) matches the upper-case name the project passes to the
    // lower-case name the server keeps.
    QSqlQuery query = run(database,
                          QStringLiteral("SELECT column_name, character_maximum_length, format_type(a.atttypid, a.atttypmod) "
                                         "FROM information_schema.columns c JOIN pg_attribute a "
                                         "ON a.attrelid = (quote_ident(c.table_schema) || '.' || quote_ident(c.table_name))::regclass "
                                         "AND a.attname = c.column_name "
                                         "WHERE c.table_schema = current_schema() AND c.table_name = lower(?) ORDER BY c.ordinal_position"),
                          {table});
    QList<CatalogColumn> columns;
    while (query.next())
        columns.append({query.value(0).toString().toUpper(), query.value(1).isNull() ? 0 : query.value(1).toLongLong(),
                        query.value(2).toString()});
    return columns;
}

QList<CatalogIndex> PostgresIndexes(const QSqlDatabase& database, const QString& table)
{
    // One row per index column, ordered by index name and then by the column's place in the index
    // key rather than in the table: for an index on (b, a), b comes first.
    QSqlQuery query = run(database,
                          QStringLiteral("SELECT i.relname, x.indisunique, x.indisprimary, a.attname "
                                         "FROM pg_index x JOIN pg_class t ON t.oid = x.indrelid JOIN pg_class i ON i.oid = x.indexrelid "
                                         "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = ANY(x.indkey) "
                                         "WHERE t.relname = lower(?) AND t.relnamespace = current_schema()::regnamespace "
                                         "ORDER BY i.relname, array_position(x.indkey::int2[], a.attnum)"),
                          {table});
    QList<CatalogIndex> indexes;
    while (query.next()) {
        const QString name = query.value(0).toString().toUpper();
        // Rows of one index arrive together, so a new record starts only when the name changes:
        // two rows for an index on (ID, PART) give one record with both columns.
        if (indexes.isEmpty() || indexes.last().name != name)
            indexes.append({name, query.value(1).toBool(), query.value(2).toBool(), {}});
        indexes.last().columns << query.value(3).toString().toUpper();
    }
    return indexes;
}

bool IsPostgresBitColumn(const QSqlField& field)
{
    // Only the type identifier is compared, so every column whose type id equals kSmallintOid
    // reads as BIT, whatever its name.
    return field.typeID() == kSmallintOid;
}

}  // namespace ado
