// Time of (vxaudit) on the generated project drawings of 1 k, 10 k and 100 k
// components, beside the time to load the same drawing, in one run.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "platform/host/HostKernel.h"
#include "platform/oda/OdDbDatabase.h"
#include "src/module/Handlers.h"

namespace {

QString DrawingPath(int64_t components)
{
    return QStringLiteral(VX_BENCH_DRAWINGS_DIR "/project_%1.dxf").arg(components);
}

void BM_LoadDrawing(benchmark::State& state)
{
    const QString path = DrawingPath(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<OdDbDatabase> database = odReadDrawing(path);
        benchmark::DoNotOptimize(database.get());
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Audit(benchmark::State& state)
{
    const QString path = DrawingPath(state.range(0));
    int64_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host::CloseAllDocuments();
        host::OpenDocument(path);
        host::DefineFunction(u"vxaudit", vxfn::vxaudit);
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
    qputenv("PROGRAMDATA", settings.path().toLocal8Bit());
    host::CreateHost();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    host::CloseAllDocuments();
    return 0;
}
