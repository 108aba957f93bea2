#pragma once
// One SQLite statement compiled once and run many times through the native
// interface: binding, stepping and reading values without the per-run column
// description work of the generic Qt SQL result. When a schema change makes
// SQLite recompile it, its column names and kinds are read again.
#include "platform/ado/Connection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

class SqliteStatement {
public:
    // Raises ComError when the text does not compile or holds more than one statement.
    SqliteStatement(sqlite3* database, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds values in order to the "?" placeholders, runs the statement and copies
    // out every row; values read as the Qt SQLite driver gives them (64-bit integers,
    // doubles, texts, byte arrays, null texts), BIT columns as booleans. The statement
    // is reset afterwards, so it holds no lock. Raises ComError.
    StatementResult Run(const QVariantList& values);
    bool IsReadOnly() const;   // changes nothing in the database file

private:
    void describeColumns();
    void bind(int position, const QVariant& value);
    QVariant columnValue(int column) const;
    [[noreturn]] void fail(const QString& description) const;

    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
    QStringList columnNames_;
    QVector<bool> bitColumns_;
    int describedAtRecompile_ = 0;  // SQLite recompiles a statement whose tables changed
};

}  // namespace ado
