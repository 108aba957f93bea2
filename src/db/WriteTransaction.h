#pragma once
// A read followed by writes on the project database as one unit against other
// sessions: a next key and its insert, for one.
#include <functional>

class CDBConnection;

// Runs work inside one write transaction of the connection, so what it reads no
// other session changes before its writes commit. When another session holds the
// database, the transaction is rolled back and tried again a bounded number of
// times, then reported with the "SQL ERROR: " box. work gives false to roll back.
// True when work ran and its writes committed.
bool RunInWriteTransaction(CDBConnection& db, const std::function<bool()>& work);
