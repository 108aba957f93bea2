/*
 * Makes a benchmark drawing the only host document, with the module function defined on it, and
 * runs the selected benchmarks inside a newly created host before closing documents and the
 * catalogue connection.
 */
#include "bench/support/BenchHost.h"

#include "bench/support/BenchDrawings.h"
#include "platform/host/HostKernel.h"
#include "src/db/DBConnection.h"

void OpenBenchDrawing(int64_t components, const char16_t* name, FunctionHandler handler)
{
    host::CloseAllDocuments();
    host::OpenDocument(BenchDrawingPath(components));
    host::DefineFunction(name, handler);
}

int RunHostBenchmarks(int argc, char** argv)
{
    host::CreateHost();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    host::CloseAllDocuments();
    CDBConnection::DestroyInstance();
    return 0;
}
