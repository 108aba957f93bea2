// Opening the largest corpus DWG against opening its paired DXF, side by side, in wall
// time (the DWG's work happens in the converter's node process). Run: build/bench/dwg_bench
#include "platform/oda/OdDbDatabase.h"
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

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

BENCHMARK(BM_OpenLargestDwg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(2);
BENCHMARK(BM_OpenItsPairedDxf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(2);

}  // namespace

BENCHMARK_MAIN();
