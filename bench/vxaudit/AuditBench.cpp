// Time of (vxaudit) on the generated project drawings of 1 k, 10 k and 100 k
// components, beside the time to load the same drawing, in one run.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/support/BenchCatalogue.h"
#include "bench/support/BenchDrawings.h"
#include "bench/support/BenchHost.h"
#include "platform/host/HostKernel.h"
#include "src/module/Handlers.h"

namespace {

void BM_Audit(benchmark::State& state)
{
    int64_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OpenBenchDrawing(state.range(0), u"vxaudit", vxfn::vxaudit);
        host::TakeCommandLineOutput();
        state.ResumeTiming();

        const host::Evaluation audit = host::Evaluate("(vxaudit)");

        state.PauseTiming();
        if (!audit.ok())
            state.SkipWithError(audit.output.toStdString().c_str());
        lines = audit.output.count(u'\n');
        state.ResumeTiming();
    }
    state.counters["printed_lines"] = static_cast<double>(lines);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_LoadDrawing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Audit)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // Settings from an empty folder of our own: Portuguese tags and messages.
    QTemporaryDir settings;
    UseSettingsFolder(settings.path());
    return RunHostBenchmarks(argc, argv);
}
