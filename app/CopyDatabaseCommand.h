#pragma once
// vxhost --copy-database FROM TO [--replace]: copies the project database that the
// settings file FROM names to the one that TO names.
#include "app/Options.h"

// Returns the process exit status.
int runCopyDatabase(const CopyDatabaseOptions& options);
