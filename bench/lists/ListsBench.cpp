// Time of (vxGeraListasOrcamento) on the generated project drawings of 1 k, 10 k
// and 100 k components, beside the time to load the same drawing, in one run.
#include "platform/host/HostKernel.h"
#include "platform/oda/OdDbDatabase.h"
#include "src/db/DBConnection.h"
#include "src/module/Handlers.h"
#include "src/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString DrawingPath(int64_t components)
{
    return QStringLiteral(VX_BENCH_DRAWINGS_DIR "/project_%1.dxf").arg(components);
}

// Settings in the folder pointing at the demo catalogue built there from SQL.
bool PrepareDatabase(const QTemporaryDir& folder)
{
    qputenv("PROGRAMDATA", folder.path().toLocal8Bit());
    QDir(folder.path()).mkpath(QStringLiteral("OE"));
    QFile settings(folder.path() + QStringLiteral("/OE/OEREG2022SP0.xml"));
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    settings.write("<root><registros><registro key=\"Database\" value=\"MDB\"/></registros></root>");
    settings.close();
    SetNetworkVX(folder.path() + QLatin1Char('/'));
    SetDBName(QStringLiteral("VXDADOS.MDB"));
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {folder.path() + QStringLiteral("/VXDADOS.MDB"),
                                             QStringLiteral(".read " VX_SOURCE_DIR "/data/sql/vxdados.sql")});
    return sqlite.waitForFinished(30000) && sqlite.exitCode() == 0 && CDBConnection::Instance().Connect();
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

void BM_GeraListasOrcamento(benchmark::State& state)
{
    host::CloseAllDocuments();
    host::OpenDocument(DrawingPath(state.range(0)));
    host::DefineFunction(u"vxGeraListasOrcamento", vxfn::vxGeraListasOrcamento);
    for (auto _ : state) {
        const host::Evaluation lists = host::Evaluate("(vxGeraListasOrcamento)");
        if (!lists.ok())
            state.SkipWithError(lists.output.toStdString().c_str());
    }
    state.counters["index"] = host::VariableText(QStringLiteral("PBLULTIMOINDICE")).toDouble();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    host::CloseAllDocuments();
}

BENCHMARK(BM_LoadDrawing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GeraListasOrcamento)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    if (!PrepareDatabase(folder))
        return 1;
    host::CreateHost();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    host::CloseAllDocuments();
    CDBConnection::DestroyInstance();
    return 0;
}
