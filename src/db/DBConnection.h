#pragma once
// The one project-database connection of the process, and the operations that
// run SQL on it.
#include "platform/ado/Recordset.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

using RecordsetPtr = std::unique_ptr<ado::Recordset>;
using ParameterList = QStringList;   // the n-th text binds the n-th "?"

class CDBConnection {
public:
    static CDBConnection& Instance();      // created empty (unconnected) on first use
    static void DestroyInstance();

    bool Connect();                        // from the settings; false without a message on failure
    // Why the last Connect failed, for the log (never holds a password).
    const QString& ConnectFailure() const { return connectFailure_; }
    // Connects when needed. When it cannot, the user is told once per command
    // (which database of which kind) and the log gets the reason; false.
    bool Reachable();
    // The project database could not be reached in the current command.
    bool UnreachableInCommand() const;
    bool Close();                          // false when the held connection refuses to close
    bool Reconnect();
    // Opens a connection of the caller's string in place of the held one (the LocalDB
    // server without a database, to attach one); raises ado::ComError when it cannot be
    // opened. False, after the "ADO not registered" box, when the provider is missing.
    bool OpenWith(const QString& connectionString);
    static bool IsAccessDialect();         // the Database setting is exactly "MDB"
    ado::Connection* Connection() const { return connection_.get(); }

    // Query execution. A failing statement with upgradeAndRetry set upgrades the
    // schema and is retried once; messages use the "SQL ERROR: " box.
    RecordsetPtr Query(const QString& sql, bool upgradeAndRetry = true, bool showError = true);
    bool Execute(const QString& sql, bool upgradeAndRetry = true);
    bool ExecuteParams(const QString& sql, const ParameterList& parameters);
    RecordsetPtr QueryParams(const QString& sql, const ParameterList& parameters);

    QString QueryString(const QString& sql);
    QStringList QueryColumn(const QString& sql);
    int QueryInt(const QString& sql);
    bool QueryFlag(const QString& sql);
    QString QueryString(const QString& sql, const ParameterList& parameters);
    QStringList QueryColumn(const QString& sql, const ParameterList& parameters);
    int QueryInt(const QString& sql, const ParameterList& parameters);
    bool QueryFlag(const QString& sql, const ParameterList& parameters);

    // The next free numeric key of a text key column: max + 1 in the dialect, "1" when
    // empty; "" for a name that is no plain identifier or a failed lock. Take it and
    // insert with it inside one RunInWriteTransaction.
    QString NextKey(const QString& table, const QString& keyColumn);

    // Schema probes; names match ignoring case.
    bool TableExists(const QString& table);
    bool ColumnExists(const QString& table, const QString& column);
    int ColumnDefinedSize(const QString& table, const QString& column);

    // While one lives, the reads of the connection see one state of the database and,
    // on a SQLite file, lock it once instead of once per statement (a lock costs
    // several system calls). Writes still commit at once. Hold one for the run of a
    // command that reads the catalogue many times, never across a wait for the user:
    // other users' commits wait until it ends. Nests; survives a reconnection.
    class ReadSnapshot {
    public:
        ReadSnapshot();
        ~ReadSnapshot();
        ReadSnapshot(const ReadSnapshot&) = delete;
        ReadSnapshot& operator=(const ReadSnapshot&) = delete;
    };

    // Every SQL text about to be run is passed to the trace (diagnostics, tests).
    void SetStatementTrace(std::function<void(const QString&)> trace) { trace_ = std::move(trace); }

    ~CDBConnection();

private:
    CDBConnection() = default;
    bool ensureConnection();
    RecordsetPtr runCommand(const QString& sql, const ParameterList& parameters, bool upgradeAndRetry);
    void trace(const QString& sql) const;
    void setSnapshotDepth(int depth);
    void showSqlError(const QString& sql, const QString& description);
    void reportUnreachable();
    bool upgradeOnce();
    bool reopenAfterLostLink();


    std::unique_ptr<ado::Connection> connection_;
    std::function<void(const QString&)> trace_;
    int snapshotDepth_ = 0;
    QString connectFailure_;
    bool upgradeTried_ = false;        // on the held connection
    unsigned unreachableIn_ = 0;       // the command that was told the database cannot be reached
    unsigned sqlErrorShownIn_ = 0;     // the command that was shown a database error
    unsigned linkLostIn_ = 0;          // the command whose statement lost the link to the server
};
