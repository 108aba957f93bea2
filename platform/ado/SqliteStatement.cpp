/*
 * Wraps one prepared SQLite statement so it can be run many times through the native interface.
 * The constructor compiles exactly one statement and records its column names and which columns
 * are declared BIT. Run binds the values, steps through every row and copies them out, reading the
 * column description again when SQLite has recompiled the statement. ResetOnExit resets the
 * statement however Run is left, and the destructor finalizes it.
 */
#include "platform/ado/SqliteStatement.h"

#include "platform/ado/ComError.h"

#include <sqlite3.h>

namespace ado {
namespace {

// Releases the statement's read state on every way out of Run.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() { sqlite3_reset(statement); }
};

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* database, const QString& sql) : database_(database)
{
    const void* tail = nullptr;
    // The length is given in bytes of UTF-16; tail receives where the first statement ends in the
    // text.
    if (sqlite3_prepare16_v2(database_, sql.utf16(), static_cast<int>(sql.size() * sizeof(char16_t)), &statement_, &tail)
        != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(database_)));
    // Text holding only blanks or comments compiles to no statement and is refused.
    if (!statement_)
        fail(QStringLiteral("No statement to execute"));
    const QChar* rest = static_cast<const QChar*>(tail);
    const QChar* end = reinterpret_cast<const QChar*>(sql.utf16()) + sql.size();
    // Anything but blanks after the first statement means a second one: "SELECT 1; SELECT 2" is
    // refused, while "SELECT 1;  " passes.
    for (; rest && rest < end; ++rest)
        if (!rest->isSpace()) {
            // No destructor runs for a constructor that throws: an unfinalized statement
            // would keep the database from ever closing.
            sqlite3_finalize(statement_);
            fail(QStringLiteral("Unable to execute multiple statements at a time"));
        }

    describeColumns();
}

void SqliteStatement::describeColumns()
{
    // The recompile counter at the time of this description; Run compares against it to tell that
    // the description is stale.
    describedAtRecompile_ = sqlite3_stmt_status(statement_, SQLITE_STMTSTATUS_REPREPARE, 0);
    const int count = sqlite3_column_count(statement_);
    columnNames_.clear();
    bitColumns_.resize(count);
    for (int i = 0; i < count; ++i) {
        // Double quotes are removed from the names SQLite reports.
        columnNames_ << QString::fromUtf8(sqlite3_column_name(statement_, i)).remove(QLatin1Char('"'));
        const char* declared = sqlite3_column_decltype(statement_, i);
        // Only a column whose declared type is BIT, in any case, gets booleans; an expression
        // column has no declared type and stays as read.
        bitColumns_[i] = declared && qstricmp(declared, "BIT") == 0;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(statement_);
}

void SqliteStatement::fail(const QString& description) const
{
    throw ComError(DB_E_ERRORSINCOMMAND, description, kSourceSqlite);
}

void SqliteStatement::bind(int position, const QVariant& value)
{
    int status;
    // A null QVariant of any type binds NULL.
    if (value.isNull()) {
        status = sqlite3_bind_null(statement_, position);
    } else {
        switch (value.type()) {
        case QVariant::ByteArray: {
            const QByteArray bytes = value.toByteArray();
            status = sqlite3_bind_blob(statement_, position, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
            break;
        }
        case QVariant::Int:
        // Booleans bind as the integers 0 and 1.
        case QVariant::Bool:
            status = sqlite3_bind_int(statement_, position, value.toInt());
            break;
        case QVariant::Double:
            status = sqlite3_bind_double(statement_, position, value.toDouble());
            break;
        case QVariant::UInt:
        case QVariant::LongLong:
        case QVariant::ULongLong:
            status = sqlite3_bind_int64(statement_, position, value.toLongLong());
            break;
        // Every other kind is bound as its toString text; SQLITE_TRANSIENT has SQLite copy it,
        // since text is gone at the end of the case.
        default: {
            const QString text = value.toString();
            status = sqlite3_bind_text16(statement_, position, text.utf16(), static_cast<int>(text.size() * sizeof(char16_t)),
                                         SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (status != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(database_)));
}

QVariant SqliteStatement::columnValue(int column) const
{
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(statement_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement_, column));
    case SQLITE_NULL:
        // Null reads as a null string QVariant, as the Qt SQLite driver gives it.
        return QVariant(QVariant::String);
    case SQLITE_BLOB: {
        const char* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(statement_, column)));
    }
    default: {
        // Read as stored (UTF-8) and decoded by Qt: SQLite's own UTF-16 conversion allocates per value.
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement_, column)));
    }
    }
}

bool SqliteStatement::IsReadOnly() const
{
    return sqlite3_stmt_readonly(statement_) != 0;
}

StatementResult SqliteStatement::Run(const QVariantList& values)
{
    ResetOnExit reset{statement_};
    // Placeholders are counted by SQLite; a mismatch is refused before anything is bound.
    if (sqlite3_bind_parameter_count(statement_) != values.size())
        fail(QStringLiteral("Parameter count mismatch"));
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));

    // The first step runs before the recompile check because SQLite recompiles a statement inside
    // sqlite3_step when its tables have changed; the names and BIT flags must be current before
    // the first row is read.
    int status = sqlite3_step(statement_);
    if (sqlite3_stmt_status(statement_, SQLITE_STMTSTATUS_REPREPARE, 0) != describedAtRecompile_)
        describeColumns();
    StatementResult result;
    // A statement that yields no columns, such as an UPDATE, reports no rows, which leaves a
    // Recordset closed.
    result.returnsRows = !columnNames_.isEmpty();
    result.columnNames = columnNames_;
    const int count = columnNames_.size();
    for (; status == SQLITE_ROW; status = sqlite3_step(statement_)) {
        QVector<QVariant> row(count);
        for (int i = 0; i < count; ++i) {
            QVariant value = columnValue(i);
            // A BIT value becomes false only when it reads as 0: 1 and 5 give true, and null stays
            // null.
            if (bitColumns_[i] && !value.isNull())
                value = QVariant(value.toLongLong() != 0);
            row[i] = std::move(value);
        }
        result.rows.append(std::move(row));
    }
    // Any status other than SQLITE_DONE raises the connection's error message, whether or not rows
    // were read; ResetOnExit still resets the statement.
    if (status != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errmsg(database_)));
    return result;
}

}  // namespace ado
