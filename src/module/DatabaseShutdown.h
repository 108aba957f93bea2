#pragma once
// Closes and releases the shared project-database connection, if one exists.
void DestroyDatabaseConnection();
