#pragma once
// The rows of a statement, read whole into memory (client-side cursor).
#include "platform/ado/Connection.h"

namespace ado {

enum CursorLocation : int { adUseServer = 2, adUseClient = 3 };
enum CursorType : int { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockType : int { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };

class Recordset {
public:
    void SetCursorLocation(int location) { cursorLocation_ = location; }
    int CursorLocation() const { return cursorLocation_; }

    // Runs source on the connection. A statement that returns no rows leaves the
    // recordset closed. Raises ComError when the statement fails.
    void Open(const QString& source, Connection& connection, int cursorType = adOpenForwardOnly,
              int lockType = adLockReadOnly, long options = adOptionUnspecified);
    // Takes over the rows of a statement already run (used by Command).
    void Attach(StatementResult result);

    long State() const { return open_ ? adStateOpen : adStateClosed; }
    bool IsEOF() const;
    void MoveFirst();
    void MoveNext();
    long RecordCount() const;

    int FieldCount() const;
    QString FieldName(int position) const;
    // The value of a field of the current row; raises ComError at EOF or out of range.
    QVariant FieldValue(int position) const;

    // Sends pending changes. Rows are only read here, so there is never anything to
    // send; a closed recordset raises ComError like any other operation on it.
    void Update();
    void Close();

private:
    void requireOpen() const;

    int cursorLocation_ = adUseServer;
    bool open_ = false;
    StatementResult result_;
    int row_ = 0;
};

}  // namespace ado
