// Time of the rule check (vxBuild) on the generated project drawings of 1 k,
// 10 k and 100 k components, beside the time to load the same drawing, in one
// run (wall time, the progress window's closing pause included). The catalogue
// is the demo project's, built from its SQL.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/BenchCatalogue.h"
#include "bench/support/BenchDrawings.h"
#include "bench/support/BenchHost.h"
#include "platform/host/HostKernel.h"
#include "src/module/Handlers.h"
#include "src/settings/Settings.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration also times the opening of the drawing it checks, so that the ratio
// of check to load pairs runs made moments apart on the same machine.
void BM_VxBuild(benchmark::State& state)
{
    int64_t findings = 0;
    double loadSeconds = 0, buildSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host::CloseAllDocuments();
        const auto loadStart = std::chrono::steady_clock::now();
        OpenBenchDrawing(state.range(0), u"vxBuild", vxfn::vxBuild);
        loadSeconds += SecondsSince(loadStart);
        // The add-in's connection function: every manual connection is current.
        host::Evaluate(QStringLiteral("(defun getConexoesFio (n manual) nil)"));
        host::Evaluate(QStringLiteral("(setq PBLSTRTPFABRICA \"A\")"));
        host::TakeCommandLineOutput();
        state.ResumeTiming();

        const auto buildStart = std::chrono::steady_clock::now();
        const host::Evaluation run = host::Evaluate(QStringLiteral("(vxBuild)"));
        buildSeconds += SecondsSince(buildStart);

        state.PauseTiming();
        if (!run.ok())
            state.SkipWithError(run.output.toStdString().c_str());
        findings = run.output.count(QStringLiteral("#"));
        state.ResumeTiming();
    }
    state.counters["output_hashes"] = static_cast<double>(findings);
    state.counters["load_ms"] = 1e3 * loadSeconds / static_cast<double>(state.iterations());
    state.counters["check_per_load"] = loadSeconds > 0 ? buildSeconds / loadSeconds : 0;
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
