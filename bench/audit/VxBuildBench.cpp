// Time of the rule check (vxBuild) on the generated project drawings of 1 k,
// 10 k and 100 k components, beside the time to load the same drawing, in one
// run. The catalogue is the demo project's, built from its SQL.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/support/BenchCatalogue.h"
#include "bench/support/BenchDrawings.h"
#include "bench/support/BenchHost.h"
#include "platform/host/HostKernel.h"
#include "src/module/Handlers.h"
#include "src/settings/Settings.h"

namespace {

void BM_VxBuild(benchmark::State& state)
{
    int64_t findings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OpenBenchDrawing(state.range(0), u"vxBuild", vxfn::vxBuild);
        // The add-in's connection function: every manual connection is current.
        host::Evaluate(QStringLiteral("(defun getConexoesFio (n manual) nil)"));
        host::Evaluate(QStringLiteral("(setq PBLSTRTPFABRICA \"A\")"));
        host::TakeCommandLineOutput();
        state.ResumeTiming();

        const host::Evaluation run = host::Evaluate(QStringLiteral("(vxBuild)"));

        state.PauseTiming();
        if (!run.ok())
            state.SkipWithError(run.output.toStdString().c_str());
        findings = run.output.count(QStringLiteral("#"));
        state.ResumeTiming();
    }
    state.counters["output_hashes"] = static_cast<double>(findings);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_LoadDrawing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VxBuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    if (!folder.isValid() || !PrepareCatalogue(folder.path(), QStringLiteral(VX_SOURCE_DIR "/data/sql/vxdados.sql")))
        return 1;
    SetLibLang(QStringLiteral("1"));
    SetIdiomaMenuSel(1);
    return RunHostBenchmarks(argc, argv);
}
