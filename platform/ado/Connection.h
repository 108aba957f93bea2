#pragma once
// A connection to the project database, opened from a connection string.
//
// Strings naming the Access provider ("Provider=Microsoft.ACE.OLEDB.12.0;Data
// Source=<file>") open the file as SQLite; the SQL Server providers (SQLOLEDB.1,
// SQLNCLI11) are mapped to ODBC with the FreeTDS driver. On SQLite the connection
// provides what the Access dialect of the SQL texts needs: the function val(),
// "ALTER TABLE t ALTER COLUMN c type" (carried out by rebuilding the table) and
// BIT columns read as booleans. Qt opens the SQLite file; its statements then
// run through SQLite's own interface, each text compiled once per connection.
#include <QCache>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct sqlite3;

namespace ado {

class SqliteStatement;

enum ObjectState : long { adStateClosed = 0, adStateOpen = 1 };
enum ConnectOption : long { adOptionUnspecified = -1 };

// What one statement gave back: its columns and every row (a client-side copy).
struct StatementResult {
    bool returnsRows = false;
    QStringList columnNames;
    QVector<QVector<QVariant>> rows;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // False when the string names a known provider whose Qt SQL driver cannot be
    // loaded: the data-access layer itself is missing.
    static bool DriverInstalled(const QString& connectionString);

    // Raises ComError when the string names no known provider or the database cannot be opened.
    void Open(const QString& connectionString, const QString& user, const QString& password,
              long options = adOptionUnspecified);
    long State() const;
    void Close();

    bool IsSqlite() const;
    QSqlDatabase Database() const;

    // Runs one statement with its "?" values bound in order; raises ComError on failure.
    StatementResult Run(const QString& sql, const QVariantList& values = {});

private:
    SqliteStatement& preparedStatement(const QString& sql);
    StatementResult runThroughDriver(const QString& sql, const QVariantList& values, const QString& source);

    QString name_;
    bool open_ = false;
    bool sqlite_ = false;
    sqlite3* handle_ = nullptr;     // the SQLite connection under the Qt one
    // SQLite statements stay prepared, keyed by their text, the least recently
    // used dropped first: a repeated lookup then costs a bind and a step, not a parse.
    // SQLite itself recompiles a kept statement after a schema change.
    static constexpr int kPreparedStatements = 128;
    QCache<QString, SqliteStatement> statements_{kPreparedStatements};
};

}  // namespace ado
