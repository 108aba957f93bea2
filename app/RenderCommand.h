#pragma once
// vxhost render: a drawing's model space or one page as an SVG picture.
#include "app/Options.h"

// Returns the process exit status.
int runRender(const Options& options);
