// Opening the largest corpus DWG against opening its paired DXF, side by side, in wall
// time (the DWG's work happens in the converter's node process). Run:
// build/bench/dwg_bench --benchmark_enable_random_interleaving=true
#include "platform/oda/OdDbDatabase.h"
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

const QString kPairs = QStringLiteral(VX_CORPUS_DIR "/dwg-pairs");

// The largest DWG of the corpus that has a paired DXF.
QString largestPairedDwg()
{
    const QDir pairs(kPairs);
    for (const QFileInfo& dwg : pairs.entryInfoList({QStringLiteral("*.dwg")}, QDir::Files, QDir::Size))
        if (pairs.exists(dwg.completeBaseName() + QStringLiteral(".dxf")))
            return dwg.filePath();
    return {};
}

void open(benchmark::State& state, const QString& path)
{
    if (path.isEmpty()) {
        state.SkipWithError("no DWG pairs in the corpus");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<OdDbDatabase> db;
        try {
            db = odReadDrawing(path);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
        benchmark::DoNotOptimize(db.get());
    }
    state.SetLabel(QFileInfo(path).fileName().toStdString() + ", "
                   + std::to_string(QFileInfo(path).size() / 1024) + " KiB");
}

void BM_OpenLargestDwg(benchmark::State& state) { open(state, largestPairedDwg()); }
void BM_OpenItsPairedDxf(benchmark::State& state)
{
    const QString dwg = largestPairedDwg();
    open(state, dwg.isEmpty() ? QString() : QFileInfo(dwg).path() + QLatin1Char('/') + QFileInfo(dwg).completeBaseName() + QStringLiteral(".dxf"));
}

// Seven repetitions each with their median, least and most; run with
// --benchmark_enable_random_interleaving=true so that the two take turns as the
// machine's speed drifts.
void sideBySide(benchmark::internal::Benchmark* benchmark, int iterations)
{
    const auto least = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    const auto most = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(iterations)->Repetitions(7)
        ->ComputeStatistics("min", least)->ComputeStatistics("max", most);
}
// one conversion is seconds; the DXF a fraction of one
BENCHMARK(BM_OpenLargestDwg)->Apply([](benchmark::internal::Benchmark* b) { sideBySide(b, 1); });
BENCHMARK(BM_OpenItsPairedDxf)->Apply([](benchmark::internal::Benchmark* b) { sideBySide(b, 5); });

}  // namespace

BENCHMARK_MAIN();
