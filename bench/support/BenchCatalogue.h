#pragma once
// Settings of a benchmark kept in a folder of its own, away from the machine's.
#include <QString>

// The settings file is looked for under folder from now on.
void UseSettingsFolder(const QString& folder);

// Settings under folder naming the catalogue database "VXDADOS.MDB" there (Access
// dialect), rebuilt from the SQL script; any connection held before is dropped.
// False when the settings cannot be written or the script fails.
bool PrepareCatalogue(const QString& folder, const QString& script);
