/*
 * Gives the path of each generated drawing under the build-time drawings folder and times reading
 * one; releasing each loaded database is kept out of the timing.
 */
#include "bench/support/BenchDrawings.h"

#include "platform/oda/OdDbDatabase.h"

QString BenchDrawingPath(int64_t components)
{
    // For example, 1000 components gives project_1000.dxf in that folder.
    return QStringLiteral(VX_BENCH_DRAWINGS_DIR "/project_%1.dxf").arg(components);
}

void BM_LoadDrawing(benchmark::State& state)
{
    const QString path = BenchDrawingPath(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<OdDbDatabase> database = odReadDrawing(path);
        benchmark::DoNotOptimize(database.get());
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
