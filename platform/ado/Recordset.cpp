/*
 * Gives read access to a StatementResult held whole in memory, with row_ as the cursor over its
 * rows. Open runs the text on the connection and hands the result to Attach, which opens the
 * recordset only when the statement returns rows. Every other operation then checks that state
 * first and raises ComError on a closed recordset.
 */
#include "platform/ado/Recordset.h"

#include "platform/ado/ComError.h"

namespace ado {

// The cursor type, lock type and options are accepted but not used: the rows are always read into
// the same in-memory cursor.
void Recordset::Open(const QString& source, Connection& connection, int, int, long)
{
    Attach(connection.Run(source));
}

void Recordset::Attach(StatementResult result)
{
    result_ = std::move(result);
    // A result that does not return rows leaves the recordset closed.
    open_ = result_.returnsRows;
    row_ = 0;
}

void Recordset::requireOpen() const
{
    if (!open_)
        throw ComError(E_ADO_OBJECTCLOSED, QStringLiteral("Operation is not allowed when the object is closed."), kSourceAdo);
}

bool Recordset::IsEOF() const
{
    requireOpen();
    return row_ >= result_.rows.size();
}

void Recordset::MoveFirst()
{
    requireOpen();
    row_ = 0;
}

void Recordset::MoveNext()
{
    // IsEOF also checks that the recordset is open, so a closed one raises the closed error rather
    // than the EOF one.
    if (IsEOF())
        throw ComError(E_ADO_BADARGUMENT, QStringLiteral("Either BOF or EOF is True."), kSourceAdo);
    ++row_;
}

long Recordset::RecordCount() const
{
    requireOpen();
    return result_.rows.size();
}

int Recordset::FieldCount() const
{
    requireOpen();
    return result_.columnNames.size();
}

QString Recordset::FieldName(int position) const
{
    requireOpen();
    if (position < 0 || position >= result_.columnNames.size())
        throw ComError(E_ADO_BADARGUMENT, QStringLiteral("Item cannot be found in the collection."), kSourceAdo);
    return result_.columnNames.at(position);
}

QVariant Recordset::FieldValue(int position) const
{
    // Going through IsEOF gives the same order of checks: closed first, then past the last row,
    // then the position.
    if (IsEOF())
        throw ComError(E_ADO_BADARGUMENT, QStringLiteral("Either BOF or EOF is True."), kSourceAdo);
    const QVector<QVariant>& row = result_.rows.at(row_);
    if (position < 0 || position >= row.size())
        throw ComError(E_ADO_BADARGUMENT, QStringLiteral("Item cannot be found in the collection."), kSourceAdo);
    return row.at(position);
}

void Recordset::Update()
{
    requireOpen();
}

void Recordset::Close()
{
    requireOpen();
    open_ = false;
    // Assigning an empty result releases the rows held in memory.
    result_ = StatementResult();
    row_ = 0;
}

}  // namespace ado
