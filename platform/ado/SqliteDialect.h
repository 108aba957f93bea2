#pragma once
// What SQLite needs to run the Access dialect of the project's SQL texts.
#include <QSqlDatabase>
#include <QString>
#include <QVector>

struct sqlite3;

namespace ado {

// The native handle of an open SQLite connection; null for any other.
sqlite3* NativeHandle(const QSqlDatabase& database);

// True when the file starts with the SQLite header.
bool IsSqliteFile(const QString& path);

// Registers val(text): the number at the start of the text (blanks skipped), 0
// when there is none, null for null; an integer when the number is whole.
void RegisterAccessFunctions(const QSqlDatabase& database);

// The statement's first word is ALTER: nearly every statement fails this test,
// which spares it RunAlterColumn's pattern and the database lookup.
bool IsAlterStatement(const QString& sql);

// "ALTER TABLE t ALTER COLUMN c type [NULL|NOT NULL]": false when sql is not of
// that form; otherwise carries it out by rebuilding the table with its rows, its
// indexes and triggers. Raises ComError on failure.
bool RunAlterColumn(const QSqlDatabase& database, const QString& sql);

// The table's primary key (named after the table) and its indexes; unique
// constraints count as unique indexes. Raises ComError.
QList<struct CatalogIndex> SqliteIndexes(const QSqlDatabase& database, const QString& table);

// Makes an empty SQLite database file where none exists; false when it cannot.
bool CreateSqliteFile(const QString& path);

// The declared size of a type such as CHAR(50) or varchar(6); 0 without one.
long DeclaredSize(const QString& declaredType);

}  // namespace ado
