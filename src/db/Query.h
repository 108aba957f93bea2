#pragma once
// Helpers for building SQL texts and reading recordsets.
#include "src/db/DBConnection.h"

#include <QString>

// Doubles every single quote, so the text can stand between quotes in SQL.
QString EscapeQuotes(const QString& text);
// A plain identifier (letters, digits, underscore, not starting with a digit):
// safe to place in SQL as a table or column name.
bool IsPlainIdentifier(const QString& name);

// A plain decimal conversion: the optional sign and digits at the start of the
// text (blanks before them skipped); 0 when there are none.
int DecimalNumber(const QString& text);

// Field readers: the field at a zero-based position of the current row; empty
// text, 0 or false at EOF, for a negative position or a missing recordset.
QString ReadFieldText(const RecordsetPtr& recordset, int position);
int ReadFieldInt(const RecordsetPtr& recordset, int position);
bool ReadFieldFlag(const RecordsetPtr& recordset, int position);

// The SQL as the error message shows it: whole up to 50 characters, else the
// first 47 and "...".
QString ShownSql(const QString& sql);
// The "SQL ERROR: " message box.
void ShowSqlError(const QString& sql, const QString& description);
