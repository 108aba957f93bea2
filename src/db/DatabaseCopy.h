#pragma once
// Copying a project database from one kind to another (an Access file to a
// PostgreSQL server and back): every table with its columns, rows, primary key
// and indexes.
#include "src/db/ConnectionSpec.h"

#include <QString>

struct CopyOutcome {
    bool copied = false;
    QString message;   // what was copied, or why nothing was
    int tables = 0;
    qint64 rows = 0;
    int indexes = 0;
};

// The whole copy is one transaction of the target: it lands whole or not at all.
// A target that already holds a table of the source's names, or any table whose
// name starts with "BD", is refused unless replace is set; then those tables are
// dropped first. An Access target whose file does not exist is created.
CopyOutcome CopyDatabase(const ConnectionSpec& from, const ConnectionSpec& to, bool replace);
