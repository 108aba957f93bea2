#include "platform/ado/SqliteDialect.h"

#include "platform/ado/Catalog.h"
#include "platform/ado/ComError.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>

namespace ado {
namespace {

// The leading number of a text, as Access's Val reads it: blanks are skipped
// anywhere, a sign and one decimal point are taken, reading stops at anything else.
double leadingNumber(const char* text)
{
    // Collects the accepted characters into digits and hands them to strtod, so " 1 2.5x" gives
    // 12.5.
    std::string digits;
    bool seenDigit = false, seenPoint = false;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        // A sign counts only before anything else, so the '-' of "3-2" ends the reading at 3.
        if ((c == '-' || c == '+') && digits.empty()) {
            digits += c;
        } else if (c >= '0' && c <= '9') {
            digits += c;
            seenDigit = true;
        } else if (c == '.' && !seenPoint) {
            digits += c;
            seenPoint = true;
        } else {
            break;
        }
    }
    // Without any digit, as in "+." or "abc", the result is 0.
    return seenDigit ? std::strtod(digits.c_str(), nullptr) : 0.0;
}

// Numbers pass through with their type and null stays null; every other value is read as text and
// parsed.
void valFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_value* argument = arguments[0];
    switch (sqlite3_value_type(argument)) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(context, sqlite3_value_int64(argument));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(context, sqlite3_value_double(argument));
        return;
    default:
        break;
    }
    const double number = leadingNumber(reinterpret_cast<const char*>(sqlite3_value_text(argument)));
    // A whole result within the bound becomes an integer, so val('42 apples') is the integer 42
    // while val('2.5') stays the double 2.5.
    if (std::floor(number) == number && std::fabs(number) < 9.0e15)
        sqlite3_result_int64(context, static_cast<sqlite3_int64>(number));
    else
        sqlite3_result_double(context, number);
}

// Double quotes inside the name are doubled, so a"b becomes "a""b".
QString quoted(const QString& identifier)
{
    QString text = identifier;
    text.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void run(QSqlQuery& query, const QString& sql)
{
    if (!query.exec(sql))
        throw ComError(DB_E_ERRORSINCOMMAND, query.lastError().databaseText(), kSourceSqlite);
}

struct ColumnInfo {
    QString name, type, defaultValue;
    bool notNull = false, primaryKey = false;
    int keyPosition = 0;   // 1-based position in the primary key, 0 outside it
};

// table_info gives one row per column in table order: its name, declared type, not-null flag,
// default text and position in the primary key.
QList<ColumnInfo> tableColumns(QSqlQuery& query, const QString& table)
{
    run(query, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
    QList<ColumnInfo> columns;
    while (query.next()) {
        ColumnInfo column;
        column.name = query.value(1).toString();
        column.type = query.value(2).toString();
        column.notNull = query.value(3).toInt() != 0;
        // A column without a default keeps a null string, which columnDefinition then leaves out.
        column.defaultValue = query.value(4).isNull() ? QString() : query.value(4).toString();
        column.keyPosition = query.value(5).toInt();
        column.primaryKey = column.keyPosition != 0;
        columns.append(column);
    }
    return columns;
}

// Rebuilds a column clause such as "qty" INTEGER NOT NULL DEFAULT 0; the primary key is added
// separately as a table constraint.
QString columnDefinition(const ColumnInfo& column)
{
    QString definition = quoted(column.name);
    if (!column.type.isEmpty())
        definition += QLatin1Char(' ') + column.type;
    if (column.notNull)
        definition += QStringLiteral(" NOT NULL");
    if (!column.defaultValue.isEmpty())
        definition += QStringLiteral(" DEFAULT ") + column.defaultValue;
    return definition;
}

}  // namespace

sqlite3* NativeHandle(const QSqlDatabase& database)
{
    // The type name is checked before the cast, so a handle of any other kind gives null.
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool IsSqliteFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Compares the first 16 bytes with the header text plus its terminating zero byte; a shorter
    // or unreadable file fails.
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

void RegisterAccessFunctions(const QSqlDatabase& database)
{
    // Without a native handle nothing is registered. SQLITE_DETERMINISTIC tells SQLite that val
    // gives the same result for the same argument.
    if (sqlite3* handle = NativeHandle(database))
        sqlite3_create_function(handle, "val", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, valFunction, nullptr, nullptr);
}

QList<CatalogIndex> SqliteIndexes(const QSqlDatabase& database, const QString& table)
{
    QSqlQuery query(database);
    QList<CatalogIndex> indexes;
    // A QMap keeps key positions sorted, so a key declared as (b, a) lists b before a whatever
    // their order in the table.
    QMap<int, QString> keyColumns;   // by position in the key
    for (const ColumnInfo& column : tableColumns(query, table))
        if (column.keyPosition > 0)
            keyColumns.insert(column.keyPosition, column.name);
    if (!keyColumns.isEmpty())
        indexes.append({table + QStringLiteral("_PK"), true, true, keyColumns.values()});

    QList<CatalogIndex> listed;
    run(query, QStringLiteral("PRAGMA index_list(%1)").arg(quoted(table)));
    while (query.next()) {
        // The index SQLite keeps for the primary key is skipped; the key is already reported above
        // from table_info.
        if (query.value(3).toString() == QLatin1String("pk"))
            continue;
        listed.append({query.value(1).toString(), query.value(2).toInt() != 0, false, {}});
    }
    for (CatalogIndex& index : listed) {
        // All index_list rows are read before this loop because the same query object is reused
        // for each index_info.
        run(query, QStringLiteral("PRAGMA index_info(%1)").arg(quoted(index.name)));
        while (query.next())
            index.columns << query.value(2).toString();
        // Names SQLite made for UNIQUE constraints are replaced by one built from the table and
        // the count so far: with ITEMS_PK already present, the first such index becomes
        // ITEMS_UNIQUE_1.
        if (index.name.startsWith(QLatin1String("sqlite_autoindex_")))
            index.name = table + QStringLiteral("_UNIQUE_") + QString::number(indexes.size());
        indexes.append(index);
    }
    return indexes;
}

bool CreateSqliteFile(const QString& path)
{
    // An existing file is never opened or changed here; the call returns false instead.
    if (QFile::exists(path))
        return false;
    sqlite3* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    bool made = sqlite3_open_v2(name.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK
        // A new file stays empty until something is written; the schema version writes its header.
        && sqlite3_exec(handle, "PRAGMA user_version = 0; VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The handle is closed whether or not the steps succeeded, and the result is confirmed by
    // reading the header back.
    sqlite3_close(handle);
    return made && IsSqliteFile(path);
}

long DeclaredSize(const QString& declaredType)
{
    // Takes the first number after an opening parenthesis: CHAR(50) gives 50, DECIMAL(10,2) gives
    // 10, TEXT gives 0.
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)"));
    const QRegularExpressionMatch match = size.match(declaredType);
    return match.hasMatch() ? match.captured(1).toLong() : 0;
}

bool IsAlterStatement(const QString& sql)
{
    return QStringView(sql).trimmed().startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive);
}

bool RunAlterColumn(const QSqlDatabase& database, const QString& sql)
{
    // Only word-character names match, so a quoted or schema-qualified table or column makes the
    // function return false; the rest of the text, trimmed at the end, is the new type.
    static const QRegularExpression form(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ALTER\\s+COLUMN\\s+(\\w+)\\s+(.+?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = form.match(sql);
    if (!match.hasMatch())
        return false;
    QString table = match.captured(1);
    const QString column = match.captured(2);
    QString type = match.captured(3);
    bool notNull = false;
    // A trailing NULL or NOT NULL is split off: "VARCHAR(80) NOT NULL" gives type VARCHAR(80) with
    // notNull true. Without such a clause the column comes out nullable.
    static const QRegularExpression nullClause(QStringLiteral("\\s+(NOT\\s+)?NULL$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch nullMatch = nullClause.match(type);
    if (nullMatch.hasMatch()) {
        notNull = !nullMatch.captured(1).isEmpty();
        type.truncate(nullMatch.capturedStart());
    }

    QSqlQuery query(database);
    // table_info of an unknown table returns no rows, which is taken as the sign that the table is
    // missing.
    QList<ColumnInfo> columns = tableColumns(query, table);
    if (columns.isEmpty())
        throw ComError(DB_E_NOTABLE, QStringLiteral("no such table: %1").arg(table), kSourceSqlite);
    // The table keeps the name as it was created, whatever case the statement used.
    run(query, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = '%1' COLLATE NOCASE").arg(table));
    if (query.next())
        table = query.value(0).toString();
    bool found = false;
    // Only the type and nullability change; the default and key position are kept.
    for (ColumnInfo& info : columns) {
        if (info.name.compare(column, Qt::CaseInsensitive) == 0) {
            info.type = type.trimmed();
            info.notNull = notNull;
            found = true;
        }
    }
    if (!found)
        throw ComError(DB_E_ERRORSINCOMMAND, QStringLiteral("no such column: %1").arg(column), kSourceSqlite);

    QStringList definitions, names, keys;
    // Columns keep their order and defaults in the new table; the key columns are joined in table
    // order into one PRIMARY KEY constraint.
    for (const ColumnInfo& info : columns) {
        definitions << columnDefinition(info);
        names << quoted(info.name);
        if (info.primaryKey)
            keys << quoted(info.name);
    }
    if (!keys.isEmpty())
        definitions << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QLatin1String(", ")));

    // Index and trigger texts are saved before the table is dropped, since dropping it drops them
    // too; entries without sql are left out by the filter.
    QStringList dependents;
    run(query, QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index','trigger') AND tbl_name = '%1' AND sql IS NOT NULL").arg(table));
    while (query.next())
        dependents << query.value(0).toString();

    // The copy is built under a temporary name, such as vx_rebuild_ITEMS, and then renamed over
    // the original.
    const QString rebuilt = QStringLiteral("vx_rebuild_") + table;
    const QString nameList = names.join(QLatin1String(", "));
    QSqlDatabase db = database;
    if (!db.transaction())
        throw ComError(DB_E_ERRORSINCOMMAND, db.lastError().databaseText(), kSourceSqlite);
    // Create, copy, drop, rename and re-create of dependents run in one transaction, so a failure
    // at any step rolls all of them back and leaves the old table as it was.
    try {
        run(query, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(rebuilt), definitions.join(QLatin1String(", "))));
        run(query, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(quoted(rebuilt), nameList, quoted(table)));
        run(query, QStringLiteral("DROP TABLE %1").arg(quoted(table)));
        run(query, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(rebuilt), quoted(table)));
        for (const QString& statement : dependents)
            run(query, statement);
    } catch (...) {
        // The query is finished before the transaction ends so no statement of it stays active
        // during rollback or commit.
        query.finish();
        db.rollback();
        throw;
    }
    query.finish();
    if (!db.commit())
        throw ComError(DB_E_ERRORSINCOMMAND, db.lastError().databaseText(), kSourceSqlite);
    return true;
}

}  // namespace ado
