#pragma once
// A connection to the project database, opened from a connection string.
//
// Strings naming the Access provider ("Provider=Microsoft.ACE.OLEDB.12.0;Data
// Source=<file>") open the file as SQLite; the SQL Server providers (SQLOLEDB.1,
// SQLNCLI11) are mapped to ODBC with the FreeTDS driver; "Provider=PostgreSQL"
// opens a database on a PostgreSQL server through Qt's driver. On SQLite the connection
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
    // Raises ComError when the link to a database server has failed since it was
    // opened, so that the caller opens it anew.
    long State() const;
    void Close();

    bool IsSqlite() const;
    bool IsPostgres() const;
    QSqlDatabase Database() const;

    // Runs one statement with its "?" values bound in order; raises ComError on failure.
    StatementResult Run(const QString& sql, const QVariantList& values = {});

    // While on, the reads of a SQLite database share one transaction: they see one
    // state of the file and lock it once, not once per statement. A statement that
    // writes ends the shared transaction first and runs on its own, as it would
    // without the snapshot; the next read starts a new one. Other connections can
    // read meanwhile but commit only after the snapshot ends, so keep it to one
    // command's run. Other databases ignore it.
    void SetReadSnapshot(bool on);

    // One transaction that writes, for a read followed by writes that no other
    // session may come between (a next key and its insert). On SQLite it takes the
    // write lock at its start (BEGIN IMMEDIATE), so its reads see the last commit;
    // other databases run it serializable. BeginWrite and CommitWrite give false
    // when another session holds the database past the driver's own wait: the caller
    // rolls back and may try again. Other failures raise ComError.
    bool BeginWrite();
    bool CommitWrite();
    void RollbackWrite();
    // Inside BeginWrite ... CommitWrite / RollbackWrite.
    bool InWrite() const;

private:
    SqliteStatement& preparedStatement(const QString& sql);
    void enterSnapshot();
    void leaveSnapshot();
    StatementResult runThroughDriver(const QString& sql, const QVariantList& values, const QString& source);

    QString name_;
    bool open_ = false;
    bool sqlite_ = false;
    bool postgres_ = false;
    sqlite3* handle_ = nullptr;     // the SQLite connection under the Qt one
    bool readSnapshot_ = false;
    bool inWrite_ = false;          // inside BeginWrite ... CommitWrite / RollbackWrite
    // SQLite statements stay prepared, keyed by their text, the least recently
    // used dropped first: a repeated lookup then costs a bind and a step, not a parse.
    // SQLite itself recompiles a kept statement after a schema change.
    static constexpr int kPreparedStatements = 128;
    QCache<QString, SqliteStatement> statements_{kPreparedStatements};
};

}  // namespace ado
