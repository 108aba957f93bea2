// The whole model space of the generated project drawings (1 k, 10 k and 100 k
// components) drawn as an SVG document, beside the time to load the same drawing,
// in one run; each repeated five times, with the median and the range (min, max).
#include "bench/support/BenchDrawings.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/render/SvgRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

void BM_RenderDrawing(benchmark::State& state)
{
    const std::unique_ptr<OdDbDatabase> database = odReadDrawing(BenchDrawingPath(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string svg = render::RenderDrawing(*database).document();
        bytes = svg.size();
        benchmark::DoNotOptimize(svg.data());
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

BENCHMARK(BM_LoadDrawing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(5)->ComputeStatistics("min", smallest)->ComputeStatistics("max", largest);
BENCHMARK(BM_RenderDrawing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(5)->ComputeStatistics("min", smallest)->ComputeStatistics("max", largest);

}  // namespace

BENCHMARK_MAIN();
