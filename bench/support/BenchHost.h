#pragma once
// The host kernel the module's benchmarks call their function in.
#include "platform/host/FxFunctionServices.h"

#include <cstdint>

// A fresh host document on the project drawing of the given size, with the
// module function defined under its callable name.
void OpenBenchDrawing(int64_t components, const char16_t* name, FunctionHandler handler);

// Creates the host, runs the benchmarks the command line selects, then closes
// every document and the catalogue connection. The exit code of the program.
int RunHostBenchmarks(int argc, char** argv);
