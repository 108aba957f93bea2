/*
 * Answers schema questions for CDBConnection from the ADO catalogue of its open connection. The
 * questions are whether a table exists, whether a column exists, and a column's defined size.
 * Names match case-insensitively, and an ado::ComError while probing becomes the negative answer
 * instead of propagating.
 */
#include "src/db/DBConnection.h"

#include "platform/ado/Catalog.h"
#include "platform/ado/ComError.h"

namespace {

// The table's name as the catalogue spells it; empty when there is none.
QString catalogueTableName(ado::Connection* connection, const QString& table)
{
    // A new catalogue on every call. The first name in catalogue order that matches is returned.
    ado::Catalog catalog;
    catalog.SetActiveConnection(connection);
    for (const QString& name : catalog.Tables())
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

// The catalogue's column of the table; definedSize -1 when absent.
ado::CatalogColumn findColumn(ado::Connection* connection, const QString& table, const QString& column)
{
    // The catalogue's own spelling is what Columns is asked with.
    const QString name = catalogueTableName(connection, table);
    if (!name.isEmpty()) {
        ado::Catalog catalog;
        catalog.SetActiveConnection(connection);
        for (const ado::CatalogColumn& candidate : catalog.Columns(name))
            if (candidate.name.compare(column, Qt::CaseInsensitive) == 0)
                return candidate;
    }
    return {QString(), -1, QString()};
}

}  // namespace

bool CDBConnection::TableExists(const QString& table)
{
    try {
        return connection_ && !catalogueTableName(connection_.get(), table).isEmpty();
    } catch (const ado::ComError&) {
        return false;
    }
}

bool CDBConnection::ColumnExists(const QString& table, const QString& column)
{
    // Unlike the other probes, this one reconnects when no connection is open.
    if (!connection_) {
        Close();
        Connect();
    }
    try {
        return connection_ && findColumn(connection_.get(), table, column).definedSize >= 0;
    } catch (const ado::ComError&) {
        return false;
    }
}

int CDBConnection::ColumnDefinedSize(const QString& table, const QString& column)
{
    try {
        if (!connection_)
            return 0;
        const long size = findColumn(connection_.get(), table, column).definedSize;
        // A size of zero or less reads as 0, so an absent column and an unknown size look the
        // same.
        return size > 0 ? static_cast<int>(size) : 0;
    } catch (const ado::ComError&) {
        return 0;
    }
}
