#include "src/db/WriteTransaction.h"

#include "platform/ado/ComError.h"
#include "platform/ado/Connection.h"
#include "src/db/DBConnection.h"
#include "src/db/Query.h"

#include <QRandomGenerator>
#include <QThread>

namespace {

// Each attempt already waits for the driver's busy timeout; a short, random pause
// between attempts keeps sessions that met once from meeting again.
constexpr int kAttempts = 6;
constexpr int kLongestPauseMs = 200;

const QString kBegin = QStringLiteral("BEGIN IMMEDIATE");

}  // namespace

bool RunInWriteTransaction(CDBConnection& db, const std::function<bool()>& work)
{
    // Looked up each time: a statement of work may have reconnected.
    const auto rollback = [&db] {
        if (ado::Connection* connection = db.Connection())
            connection->RollbackWrite();
    };
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (!db.Connection() && !db.Connect())
            return false;
        try {
            if (db.Connection()->BeginWrite()) {
                if (!work()) {
                    rollback();
                    return false;
                }
                if (db.Connection() && db.Connection()->CommitWrite())
                    return true;
            }
            rollback();
        } catch (const ado::ComError& error) {
            rollback();
            if (error.Error() != ado::E_ADO_CONNECTIONINVALID) {
                ShowSqlError(kBegin, error.Description());
                return false;
            }
            // The link to the server was lost: no SQL error. Reachable() opens it
            // anew, or tells the command once that the database cannot be reached.
            db.Close();
            if (!db.Reachable())
                return false;
            continue;
        } catch (...) {
            rollback();
            throw;
        }
        if (attempt < kAttempts)
            QThread::msleep(QRandomGenerator::global()->bounded(kLongestPauseMs / 4, kLongestPauseMs));
    }
    ShowSqlError(kBegin, QStringLiteral("The project database is busy: another session kept it locked."));
    return false;
}
