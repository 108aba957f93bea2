/*
 * Copies every table of a source project database into a target one over two ADO connections.
 * CopyDatabase opens the source and reads and checks its whole schema. Only then does it open the
 * target and collect the target tables that collide. Inside one target transaction it drops those
 * tables, creates each source table with its primary key, inserts the rows and adds the other
 * indexes. Every failure ends as a CopyOutcome that carries only a message, so no exception
 * reaches the caller.
 */
#include "src/db/DatabaseCopy.h"

#include "platform/ado/Catalog.h"
#include "platform/ado/ComError.h"
#include "platform/ado/Connection.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/win/Folders.h"
#include "src/db/Query.h"
#include "src/db/SqlDialect.h"

#include <QFileInfo>
#include <QSet>
#include <memory>

namespace {

// One source table as the catalogue gives it: its columns in catalogue order and all its indexes,
// the primary key among them.
struct TableCopy {
    QString name;
    QList<ado::CatalogColumn> columns;
    QList<ado::CatalogIndex> indexes;
};

// CopyDatabase catches this and passes why() on as the outcome's message, the QString as it was
// given.
class CopyFailed : public std::runtime_error {
public:
    explicit CopyFailed(const QString& why) : std::runtime_error(why.toStdString()), why_(why) {}
    const QString& why() const { return why_; }

private:
    QString why_;
};

// Opens one side of the copy; side only names it in messages. An empty connection string, or any
// kind other than MDB or PGSQL, is refused before anything is touched. Only for MDB with
// createFile set is a missing file created first. An existing file is opened as it is.
std::unique_ptr<ado::Connection> open(const ConnectionSpec& database, const char* side, bool createFile)
{
    if (database.connectionString.isEmpty())
        throw CopyFailed(QStringLiteral("the %1 settings name no database kind this tool copies (Database is \"%2\")")
                             .arg(QLatin1String(side), database.kind));
    if (database.kind != QLatin1String("MDB") && database.kind != QLatin1String("PGSQL"))
        throw CopyFailed(QStringLiteral("the %1 database is of kind %2; the copy reads and writes MDB and PGSQL")
                             .arg(QLatin1String(side), database.kind));
    if (database.kind == QLatin1String("MDB") && createFile) {
        const QString path = win::ToNativePath(database.accessFile);
        if (!QFileInfo::exists(path) && !ado::CreateSqliteFile(path))
            throw CopyFailed(QStringLiteral("cannot create the %1 file %2").arg(QLatin1String(side), path));
    }
    auto connection = std::make_unique<ado::Connection>();
    try {
        connection->Open(database.connectionString, database.user, database.password);
    } catch (const ado::ComError& error) {
        throw CopyFailed(QStringLiteral("cannot open the %1 database: %2").arg(QLatin1String(side), error.Description()));
    }
    return connection;
}

// Names are pasted into the SQL text unquoted, so each one must pass IsPlainIdentifier.
void requirePlain(const QString& name, const QString& what)
{
    if (!IsPlainIdentifier(name))
        throw CopyFailed(QStringLiteral("the %1 name \"%2\" is not a plain identifier; nothing was copied").arg(what, name));
}

// One unusable table, column or index name anywhere aborts the copy here, before the target is
// opened.
QList<TableCopy> readSchema(ado::Connection& source)
{
    ado::Catalog catalog;
    catalog.SetActiveConnection(&source);
    QList<TableCopy> tables;
    for (const QString& name : catalog.Tables()) {
        requirePlain(name, QStringLiteral("table"));
        TableCopy table{name, catalog.Columns(name), catalog.Indexes(name)};
        for (const ado::CatalogColumn& column : table.columns)
            requirePlain(column.name, QStringLiteral("column"));
        for (const ado::CatalogIndex& index : table.indexes) {
            requirePlain(index.name, QStringLiteral("index"));
            for (const QString& column : index.columns)
                requirePlain(column, QStringLiteral("column"));
        }
        tables.append(table);
    }
    return tables;
}

// A primary key index becomes a table constraint here, and the other indexes are created after the
// rows. Example: column A and column B with a key on A give "CREATE TABLE T (A <type>, B <type>,
// PRIMARY KEY (A))".
QString createStatement(const TableCopy& table, const SqlDialect& dialect)
{
    QStringList definitions;
    for (const ado::CatalogColumn& column : table.columns)
        definitions << column.name + QLatin1Char(' ') + dialect.columnType(column.type);
    for (const ado::CatalogIndex& index : table.indexes)
        if (index.primaryKey)
            definitions << QStringLiteral("PRIMARY KEY (%1)").arg(index.columns.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, definitions.join(QStringLiteral(", ")));
}

// Bits travel as 0 and 1, which every kind stores in its BIT column.
QVariantList boundRow(const QVector<QVariant>& row)
{
    // A true bool is bound as 1 and false as 0; every other value, null included, passes through
    // unchanged.
    QVariantList values;
    values.reserve(row.size());
    for (const QVariant& value : row)
        values << (value.type() == QVariant::Bool ? QVariant(value.toBool() ? 1 : 0) : value);
    return values;
}

}  // namespace

CopyOutcome CopyDatabase(const ConnectionSpec& from, const ConnectionSpec& to, bool replace)
{
    CopyOutcome outcome;
    try {
        std::unique_ptr<ado::Connection> source = open(from, "source", false);
        const QList<TableCopy> tables = readSchema(*source);
        // The target is opened only after the source schema has passed every check, so a refused
        // copy creates no Access file.
        std::unique_ptr<ado::Connection> target = open(to, "target", true);
        const SqlDialect& dialect = DialectOfKind(to.kind);

        // Collisions ignore case, so a target table named "Parts" collides with a source table
        // named "PARTS". A target table whose name starts with BD counts as occupied even when the
        // source has no table of that name.
        QSet<QString> sourceNames;
        for (const TableCopy& table : tables)
            sourceNames.insert(table.name.toUpper());
        ado::Catalog targetCatalog;
        targetCatalog.SetActiveConnection(target.get());
        QStringList occupied;
        for (const QString& name : targetCatalog.Tables())
            if (sourceNames.contains(name.toUpper()) || name.startsWith(QLatin1String("BD"), Qt::CaseInsensitive))
                occupied << name;
        if (!occupied.isEmpty() && !replace)
            throw CopyFailed(QStringLiteral("the target already holds project tables (%1); give --replace to replace them")
                                 .arg(occupied.join(QStringLiteral(", "))));

        target->Run(QStringLiteral("BEGIN"));
        try {
            for (const QString& name : occupied) {
                // These names come from the target catalogue, which readSchema never checked. A
                // bad name throws here and rolls the transaction back.
                requirePlain(name, QStringLiteral("table"));
                target->Run(QStringLiteral("DROP TABLE ") + name);
            }
            for (const TableCopy& table : tables) {
                target->Run(createStatement(table, dialect));
                // The INSERT lists the column names that the SELECT returned, with one ? for each,
                // and runs once per row.
                const ado::StatementResult rows = source->Run(QStringLiteral("SELECT * FROM ") + table.name);
                QStringList marks;
                for (int i = 0; i < rows.columnNames.size(); ++i)
                    marks << QStringLiteral("?");
                const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(table.name, rows.columnNames.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
                for (const QVector<QVariant>& row : rows.rows)
                    target->Run(insert, boundRow(row));
                outcome.rows += rows.rows.size();
                // The other indexes are built once the rows are in. A UNIQUE index that the copied
                // rows violate fails here and rolls back the whole copy.
                for (const ado::CatalogIndex& index : table.indexes) {
                    if (index.primaryKey)
                        continue;
                    target->Run(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                    .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name, table.name,
                                         index.columns.join(QStringLiteral(", "))));
                    ++outcome.indexes;
                }
                ++outcome.tables;
            }
            target->Run(QStringLiteral("COMMIT"));
        } catch (...) {
            try {
                target->Run(QStringLiteral("ROLLBACK"));
            } catch (const ado::ComError&) {
            }
            throw;
        }
        outcome.copied = true;
        outcome.message = QStringLiteral("copied %1 tables, %2 rows and %3 indexes from %4 to %5")
                              .arg(outcome.tables)
                              .arg(outcome.rows)
                              .arg(outcome.indexes)
                              .arg(from.kind, to.kind);
    } catch (const CopyFailed& failure) {
        // The reset zeroes the counts, so a failed copy reports copied false and only the message.
        outcome = CopyOutcome();
        outcome.message = failure.why();
    } catch (const ado::ComError& error) {
        outcome = CopyOutcome();
        outcome.message = QStringLiteral("the copy failed and the target was left as it was: %1").arg(error.Description());
    }
    return outcome;
}
