// ReadComponent lookups on the demo database, and one schema upgrade of an old database.
#include "bench/support/BenchCatalogue.h"
#include "src/db/Catalogue.h"
#include "src/db/DBConnection.h"
#include "src/db/Schema.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

// Settings pointing at a fresh database built from script in a temporary folder.
bool prepare(QTemporaryDir& folder, const QString& script)
{
    return PrepareCatalogue(folder.path(), script) && CDBConnection::Instance().Connect();
}

// Lookups one after another; with oneCommand set, inside one read snapshot as a
// command that reads the catalogue many times makes them (state.range(0)).
void ReadComponentLookups(benchmark::State& state)
{
    QTemporaryDir folder;
    if (!prepare(folder, QStringLiteral(VX_SOURCE_DIR "/data/sql/vxdados.sql"))) {
        state.SkipWithError("no demo database");
        return;
    }
    std::optional<CDBConnection::ReadSnapshot> command;
    if (state.range(0))
        command.emplace();
    const QStringList keys = {"101", "102", "103", "104", "105", "106", "107", "108", "9901", "201"};
    int index = 0;
    for (auto _ : state) {
        ComponentRecord component;
        benchmark::DoNotOptimize(ReadComponent(keys[index++ % keys.size()], QStringLiteral("1"), component));
    }
    command.reset();
    CDBConnection::DestroyInstance();
}
BENCHMARK(ReadComponentLookups)->ArgName("oneCommand")->Arg(0)->Arg(1)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void UpgradeOldDatabase(benchmark::State& state)
{
    QTemporaryDir folder;
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = prepare(folder, QStringLiteral(VX_SOURCE_DIR "/tests/db/old_schema.sql"));
        state.ResumeTiming();
        if (!ready) {
            state.SkipWithError("no old database");
            return;
        }
        UpgradeSchema(CDBConnection::Instance());
    }
    CDBConnection::DestroyInstance();
}
BENCHMARK(UpgradeOldDatabase)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
