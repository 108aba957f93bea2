// Time of the rule check (vxBuild) on the generated project drawings of 1 k,
// 10 k and 100 k components, beside the time to load the same drawing, in one
// run. The catalogue is the demo project's, built from its SQL.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "platform/host/HostKernel.h"
#include "platform/oda/OdDbDatabase.h"
#include "src/db/DBConnection.h"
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

void BM_VxBuild(benchmark::State& state)
{
    const QString path = DrawingPath(state.range(0));
    int64_t findings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host::CloseAllDocuments();
        host::OpenDocument(path);
        host::DefineFunction(u"vxBuild", vxfn::vxBuild);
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

// Settings in a folder of our own pointing at the demo catalogue.
bool PrepareProject(const QTemporaryDir& folder)
{
    qputenv("PROGRAMDATA", folder.path().toLocal8Bit());
    QDir(folder.path()).mkpath(QStringLiteral("OE"));
    QFile settings(folder.path() + QStringLiteral("/OE/OEREG2022SP0.xml"));
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    settings.write(QStringLiteral("<root><registros><registro key=\"Database\" value=\"MDB\"/>"
                                  "<registro key=\"NetworkVX\" value=\"%1/\"/>"
                                  "<registro key=\"DBName\" value=\"cat.db\"/>"
                                  "<registro key=\"libLang\" value=\"1\"/>"
                                  "<registro key=\"IdiomaMenuSel\" value=\"1\"/></registros></root>")
                       .arg(folder.path())
                       .toUtf8());
    settings.close();
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {folder.path() + QStringLiteral("/cat.db"),
                                             QStringLiteral(".read " VX_SOURCE_DIR "/data/sql/vxdados.sql")});
    return sqlite.waitForFinished(60000) && sqlite.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    if (!folder.isValid() || !PrepareProject(folder))
        return 1;
    host::CreateHost();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    host::CloseAllDocuments();
    CDBConnection::DestroyInstance();
    return 0;
}
