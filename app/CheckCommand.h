#pragma once
// vxhost check: the rule check of many drawings, reported as text or JSON.
#include "app/Options.h"

// Returns the process exit status.
int runCheck(const Options& options, const QString& defaultModulePath, const QString& version);
