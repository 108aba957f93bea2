#pragma once
// Creation and upgrade of the optional tables and columns of the project database.
#include <QString>

class CDBConnection;

// Runs every upgrade step in order; each creates or alters only what is missing.
void UpgradeSchema(CDBConnection& db);
