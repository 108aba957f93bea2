#pragma once
// The SQL forms that differ between the kinds of project database, one table per
// dialect: Access (the MDB kind), SQL Server (SQLSERVER and LOCALDB) and
// PostgreSQL (PGSQL). Every statement that is not the same text in all of them
// takes its form from here, never from a test of the kind at the call.
#include <QString>

struct SqlDialect {
    const char* name;
    // The text type of the columns the upgrade adds: "char" or "varchar".
    const char* textType;
    // The largest number held by a text column; %1 is the column.
    const char* largestNumber;
    // Widening a text column, the column left nullable; %1 table, %2 column, %3 text type, %4 width.
    const char* widenColumn;
    // Locks a table against other writers until the transaction ends, so that
    // "largest key + 1" and its insert see no other session's insert between
    // them; empty where the transaction itself already excludes other writers.
    // %1 is the table.
    const char* lockForNextKey;
    // Taken first in the transaction of a schema upgrade, so sessions that meet a
    // missing table at once upgrade one after the other, the later ones finding
    // everything done; empty where the upgrade runs without a transaction.
    const char* lockForUpgrade;
    // The CREATE TABLE text of the project's tables in this dialect: the texts are
    // written with CHAR(n) and BIT, which PostgreSQL would pad with blanks or
    // refuse the values 0 and 1 for.
    QString (*tableDefinition)(const QString& createStatement);
    // The column type to create for a column copied from another database, given
    // the type that database declares for it.
    QString (*columnType)(const QString& declaredType);
};

extern const SqlDialect kAccessDialect;
extern const SqlDialect kSqlServerDialect;
extern const SqlDialect kPostgresDialect;

// The dialect of a Database setting: "MDB" Access, "PGSQL" PostgreSQL, any other SQL Server.
const SqlDialect& DialectOfKind(const QString& kind);
// The dialect of the configured database.
const SqlDialect& CurrentDialect();

// "select max(<largest number of column>) from table".
QString LargestNumberQuery(const QString& table, const QString& column);
