// The whole model space of the generated project drawings (1 k, 10 k and 100 k
// components) drawn as an SVG document and handed out piece by piece, as vxhost
// render hands it to its file, beside the time to load the same drawing, in one run;
// each repeated nine times, with the median and the range (min, max). The repetitions of
// both are run in random order among each other, so that a busy spell of a shared
// machine falls on both alike. The pieces are counted, not written: where /dev/null
// is a plain file (as in some containers), writing to it would measure the file
// system instead.
#include "bench/support/BenchDrawings.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/render/SvgRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

void BM_RenderDrawing(benchmark::State& state)
{
    const std::unique_ptr<OdDbDatabase> database = odReadDrawing(BenchDrawingPath(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        render::RenderDrawing(*database).writeDocument([&](std::string_view piece) {
            benchmark::DoNotOptimize(piece.data());
            bytes += piece.size();
        });
    }
    state.counters["svg_MB"] = double(bytes) / 1e6;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

double smallest(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double largest(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

constexpr int kRepetitions = 9;

BENCHMARK(BM_LoadDrawing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(kRepetitions)->ComputeStatistics("min", smallest)->ComputeStatistics("max", largest);
BENCHMARK(BM_RenderDrawing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(kRepetitions)->ComputeStatistics("min", smallest)->ComputeStatistics("max", largest);

}  // namespace

int main(int argc, char** argv)
{
    // Interleaved unless the command line says otherwise (a later flag wins).
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
