// Time of (vxGeraListasOrcamento) on the generated project drawings of 1 k, 10 k
// and 100 k components, beside the time to load the same drawing, in one run.
#include "bench/support/BenchCatalogue.h"
#include "bench/support/BenchDrawings.h"
#include "bench/support/BenchHost.h"
#include "platform/host/HostKernel.h"
#include "src/db/DBConnection.h"
#include "src/module/Handlers.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_GeraListasOrcamento(benchmark::State& state)
{
    OpenBenchDrawing(state.range(0), u"vxGeraListasOrcamento", vxfn::vxGeraListasOrcamento);
    for (auto _ : state) {
        const host::Evaluation lists = host::Evaluate("(vxGeraListasOrcamento)");
        if (!lists.ok())
            state.SkipWithError(lists.output.toStdString().c_str());
    }
    state.counters["index"] = host::VariableText(QStringLiteral("PBLULTIMOINDICE")).toDouble();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    host::CloseAllDocuments();
}

BENCHMARK(BM_LoadDrawing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GeraListasOrcamento)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // The demo catalogue, built from its SQL, as the project database.
    QTemporaryDir folder;
    if (!PrepareCatalogue(folder.path(), QStringLiteral(VX_SOURCE_DIR "/data/sql/vxdados.sql"))
        || !CDBConnection::Instance().Connect())
        return 1;
    return RunHostBenchmarks(argc, argv);
}
