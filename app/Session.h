#pragma once
// One run of vxhost: the module, the documents and the evaluations.
#include "app/Options.h"

// Returns the process exit status.
int runSession(const Options& options, const QString& defaultModulePath);
