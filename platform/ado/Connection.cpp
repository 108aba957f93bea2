/*
 * Opens a Qt SQL connection from a provider string and runs statements on it, copying every
 * returned row to the client. SQLite statements run through the native handle from a cache of
 * prepared statements keyed by their text; ODBC and PostgreSQL statements go through QSqlQuery.
 * Open sets the open, kind and handle fields, and Close resets them; Run, BeginWrite and the
 * snapshot methods read them. A write transaction and the SQLite read snapshot never overlap:
 * starting a write, or running a statement that writes, first ends the snapshot's open
 * transaction.
 */
#include "platform/ado/Connection.h"

#include "platform/ado/ComError.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/PostgresDialect.h"
#include "platform/ado/SqliteDialect.h"
#include "platform/ado/SqliteStatement.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <sqlite3.h>

namespace ado {
namespace {

// Raised by Open when the string names no known provider or when the provider's Qt driver cannot
// be loaded.
constexpr HRESULT E_PROVIDER_NOT_FOUND = static_cast<HRESULT>(0x800A0E7Au);
// Applied as the PostgreSQL connect_timeout and as the ODBC login timeout; SQLite files get no
// timeout.
constexpr int kServerTimeoutSeconds = 10;

QString uniqueConnectionName()
{
    // Qt keys its connections by name, so each Connection needs its own; the atomic counter keeps
    // names distinct across threads, the first being "vxado-1".
    static std::atomic<int> counter{0};
    return QStringLiteral("vxado-%1").arg(++counter);
}

}  // namespace

// The name is fixed here and reused by every later Open and Close of this object.
Connection::Connection() : name_(uniqueConnectionName()) {}

Connection::~Connection()
{
    // Close rolls back an unfinished write and ends the snapshot before the Qt registration is
    // removed.
    Close();
}

bool Connection::DriverInstalled(const QString& connectionString)
{
    const DriverTarget target = MapConnectionString(connectionString);
    // A string naming no known provider counts as installed; Open then reports the unknown
    // provider instead.
    return target.driver.isEmpty() || QSqlDatabase::isDriverAvailable(target.driver);
}

void Connection::Open(const QString& connectionString, const QString& user, const QString& password, long)
{
    // Releases any earlier database and transaction first, so the same name can be registered
    // again.
    Close();
    const DriverTarget target = MapConnectionString(connectionString);
    if (target.driver.isEmpty())
        throw ComError(E_PROVIDER_NOT_FOUND, QStringLiteral("Provider cannot be found. It may not be properly installed."),
                       kSourceAdo);
    if (!QSqlDatabase::isDriverAvailable(target.driver))
        throw ComError(E_PROVIDER_NOT_FOUND, QStringLiteral("The %1 driver is not installed.").arg(target.driver), target.driver);

    sqlite_ = target.driver == QLatin1String("QSQLITE");
    postgres_ = target.driver == QLatin1String("QPSQL");
    // Checked before Qt opens the path, because SQLite would create a new empty file where none
    // exists; the message tells a missing file apart from a file that is not SQLite.
    if (sqlite_ && !IsSqliteFile(target.databaseName)) {
        const QString reason = QFileInfo::exists(target.databaseName)
            ? QStringLiteral("Unrecognized database format '%1'.") : QStringLiteral("Could not find file '%1'.");
        throw ComError(E_FAIL, reason.arg(target.databaseName), target.driver);
    }

    QString error;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(target.driver, name_);
        database.setDatabaseName(target.databaseName);
        if (postgres_) {
            database.setHostName(target.host);
            database.setPort(target.port);
            database.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kServerTimeoutSeconds));
        } else if (!sqlite_) {
            database.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(kServerTimeoutSeconds));
        }
        // A user passed by the caller wins; an empty one falls back to the User ID from the
        // string.
        const QString account = user.isEmpty() ? target.user : user;
        if (database.open(account, password)) {
            // Only SQLite needs the Access functions registered and the native handle kept,
            // because only its statements bypass QSqlQuery.
            if (sqlite_) {
                RegisterAccessFunctions(database);
                handle_ = NativeHandle(database);
            }
            open_ = true;
            return;
        }
        error = database.lastError().text();
    }
    // The failed registration is removed so the name is free for the next Open; every open failure
    // is reported as an authentication failure carrying the driver's text.
    QSqlDatabase::removeDatabase(name_);
    throw ComError(DB_SEC_E_AUTH_FAILED, error, target.driver);
}

long Connection::State() const
{
    // Only a PostgreSQL link is probed for loss; for the other kinds the answer comes from the
    // open flag alone.
    if (open_ && postgres_ && PostgresConnectionLost(Database()))
        throw ComError(E_ADO_CONNECTIONINVALID, QStringLiteral("The connection to the database server was lost."),
                       QStringLiteral("QPSQL"));
    return open_ ? adStateOpen : adStateClosed;
}

void Connection::Close()
{
    // Order matters: the transaction and snapshot end while the handle is still valid, and the
    // cached statements, compiled on that handle, are dropped before it is cleared and the
    // database closed.
    RollbackWrite();
    SetReadSnapshot(false);
    statements_.clear();
    handle_ = nullptr;
    // A connection that was never opened stops here, after the state above has been reset.
    if (!QSqlDatabase::contains(name_))
        return;
    {
        // False asks Qt not to reopen the connection just to close it.
        QSqlDatabase database = QSqlDatabase::database(name_, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(name_);
    open_ = false;
}

bool Connection::IsSqlite() const
{
    return sqlite_;
}

bool Connection::IsPostgres() const
{
    return postgres_;
}

QSqlDatabase Connection::Database() const
{
    return QSqlDatabase::database(name_, false);
}

StatementResult Connection::Run(const QString& sql, const QVariantList& values)
{
    // The source named in each ComError this method raises.
    const QString source = sqlite_ ? kSourceSqlite : postgres_ ? kSourcePostgres : QStringLiteral("QODBC");
    if (!open_)
        throw ComError(E_ADO_OBJECTCLOSED, QStringLiteral("Operation is not allowed when the object is closed."), source);
    if (!sqlite_)
        return runThroughDriver(sql, values, source);
    // An ALTER carries no values; the table rebuild writes, so the snapshot ends first. When
    // RunAlterColumn does not handle the text, it falls through and runs as an ordinary statement.
    if (values.isEmpty() && IsAlterStatement(sql)) {
        leaveSnapshot();
        if (RunAlterColumn(Database(), sql))
            return StatementResult();
    }
    SqliteStatement& statement = preparedStatement(sql);
    // Within a write the transaction is already open. Otherwise a read joins or starts the shared
    // snapshot, and a write commits the snapshot first so it runs on its own.
    if (readSnapshot_ && !inWrite_) {
        if (statement.IsReadOnly())
            enterSnapshot();
        else
            leaveSnapshot();
    }
    // A statement that failed is evicted from the cache, so the next run of the same text compiles
    // it anew.
    try {
        return statement.Run(values);
    } catch (const ComError&) {
        statements_.remove(sql);
        throw;
    }
}

SqliteStatement& Connection::preparedStatement(const QString& sql)
{
    // QCache returns null on a miss and marks a hit as recently used.
    if (SqliteStatement* kept = statements_.object(sql))
        return *kept;
    // The cache takes ownership and may delete the least recently used entry once 128 are held;
    // the new entry, costing one, is kept.
    auto* statement = new SqliteStatement(handle_, sql);
    statements_.insert(sql, statement);
    return *statement;
}

bool Connection::BeginWrite()
{
    const QString source = sqlite_ ? kSourceSqlite : postgres_ ? kSourcePostgres : QStringLiteral("QODBC");
    if (!open_)
        throw ComError(E_ADO_OBJECTCLOSED, QStringLiteral("Operation is not allowed when the object is closed."), source);
    if (!sqlite_) {
        // PostgreSQL keeps its default isolation: the work locks the table whose
        // next key it takes (see InWrite), which serializes the writers without
        // the failed commits a serializable transaction would leave to retry.
        if (!postgres_)
            runThroughDriver(QStringLiteral("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE"), {}, source);
        // A lost PostgreSQL link gets its own error so the caller can reopen instead of retrying.
        if (!Database().transaction()) {
            if (postgres_ && PostgresConnectionLost(Database()))
                throw ComError(E_ADO_CONNECTIONINVALID, Database().lastError().text(), source);
            throw ComError(DB_E_ERRORSINCOMMAND, Database().lastError().text(), source);
        }
        inWrite_ = true;
        return true;
    }
    // The snapshot's open BEGIN would make BEGIN IMMEDIATE fail inside a transaction, so the
    // snapshot is committed first.
    leaveSnapshot();
    // The driver's busy timeout makes this wait for another session's write first.
    const int status = sqlite3_exec(handle_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Busy or locked leaves inWrite_ false and returns false, so the caller may try again.
    if (status == SQLITE_BUSY || status == SQLITE_LOCKED)
        return false;
    if (status != SQLITE_OK)
        throw ComError(DB_E_ERRORSINCOMMAND, QString::fromUtf8(sqlite3_errmsg(handle_)), source);
    inWrite_ = true;
    return true;
}

bool Connection::CommitWrite()
{
    // With no write open this also returns false, the same answer as a busy database.
    if (!inWrite_)
        return false;
    if (!sqlite_) {
        // The flag is cleared before a failed commit is raised, so a later RollbackWrite does
        // nothing on these drivers.
        const bool committed = Database().commit();
        inWrite_ = false;
        if (!committed)
            throw ComError(DB_E_ERRORSINCOMMAND, Database().lastError().text(),
                           postgres_ ? QStringLiteral("QPSQL") : QStringLiteral("QODBC"));
        return true;
    }
    const int status = sqlite3_exec(handle_, "COMMIT", nullptr, nullptr, nullptr);
    if (status == SQLITE_BUSY || status == SQLITE_LOCKED)
        return false;   // still open: the caller rolls back
    // Any other result ends the write state, whether or not it raises.
    inWrite_ = false;
    if (status != SQLITE_OK)
        throw ComError(DB_E_ERRORSINCOMMAND, QString::fromUtf8(sqlite3_errmsg(handle_)), kSourceSqlite);
    return true;
}

bool Connection::InWrite() const
{
    return inWrite_;
}

void Connection::RollbackWrite()
{
    if (!inWrite_)
        return;
    // The flag is cleared first, and rollback results are ignored, so the connection leaves the
    // write state whatever happens.
    inWrite_ = false;
    if (!sqlite_)
        Database().rollback();
    else if (!sqlite3_get_autocommit(handle_))
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Connection::SetReadSnapshot(bool on)
{
    if (!on)
        leaveSnapshot();
    // On databases other than SQLite the flag stays false, so enterSnapshot and leaveSnapshot
    // never act.
    readSnapshot_ = on && sqlite_;
}

void Connection::enterSnapshot()
{
    // Deferred: the file is locked for reading by the first statement, then held.
    if (sqlite3_get_autocommit(handle_))
        sqlite3_exec(handle_, "BEGIN", nullptr, nullptr, nullptr);
}

void Connection::leaveSnapshot()
{
    // Nothing to end when no snapshot is on, the handle is gone, or no transaction is open.
    if (!readSnapshot_ || !handle_ || sqlite3_get_autocommit(handle_))
        return;
    // Only reads ran inside, so there is nothing to keep when the commit is refused.
    if (sqlite3_exec(handle_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
}

StatementResult Connection::runThroughDriver(const QString& sql, const QVariantList& values, const QString& source)
{
    // On PostgreSQL one failed statement voids the rest of its transaction. Within
    // a write transaction each statement runs under a savepoint, so that, as with
    // the other kinds, a failure (a probe of a missing column, say) fails only itself.
    const bool guarded = postgres_ && inWrite_;
    if (guarded)
        QSqlQuery(Database()).exec(QStringLiteral("SAVEPOINT vx_statement"));
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    bool ran;
    // Text without values runs as given; with values it is prepared and bound by position, and
    // exec is skipped when prepare failed.
    if (values.isEmpty()) {
        ran = query.exec(sql);
    } else {
        ran = query.prepare(sql);
        for (const QVariant& value : values)
            query.addBindValue(value);
        ran = ran && query.exec();
    }
    if (!ran) {
        const QSqlError error = query.lastError();
        // The server's own message is preferred over Qt's wrapper text when it has one.
        const QString description = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        // With the link lost there is no transaction left to repair, so the savepoint is not
        // rolled back.
        if (postgres_ && PostgresConnectionLost(Database()))
            throw ComError(E_ADO_CONNECTIONINVALID, description, source);
        if (guarded)
            QSqlQuery(Database()).exec(QStringLiteral("ROLLBACK TO SAVEPOINT vx_statement"));
        throw ComError(DB_E_ERRORSINCOMMAND, description, source);
    }
    // After the rows are read: the driver would drop rows not yet fetched.
    const auto release = [&] {
        if (guarded)
            QSqlQuery(Database()).exec(QStringLiteral("RELEASE SAVEPOINT vx_statement"));
    };
    StatementResult result;
    // A statement without rows releases its savepoint at once and returns with returnsRows false.
    if (!query.isSelect()) {
        release();
        return result;
    }
    result.returnsRows = true;
    const QSqlRecord record = query.record();
    const int count = record.count();
    QVector<bool> bitColumns(count, false);
    for (int i = 0; i < count; ++i) {
        // The server keeps unquoted names in lower case; the project writes them in upper case.
        result.columnNames << (postgres_ ? record.fieldName(i).toUpper() : record.fieldName(i));
        // Bit columns are marked once per result so each value can be turned into a boolean, for
        // example 1 into true and 0 into false; nulls stay null.
        bitColumns[i] = postgres_ && IsPostgresBitColumn(record.field(i));
    }
    while (query.next()) {
        QVector<QVariant> row(count);
        for (int i = 0; i < count; ++i) {
            row[i] = query.value(i);
            if (bitColumns[i] && !row[i].isNull())
                row[i] = QVariant(row[i].toInt() != 0);
        }
        result.rows.append(std::move(row));
    }
    // A failure while fetching rows raises instead of returning a partial result.
    if (query.lastError().isValid())
        throw ComError(DB_E_ERRORSINCOMMAND, query.lastError().databaseText(), source);
    release();
    return result;
}

}  // namespace ado
