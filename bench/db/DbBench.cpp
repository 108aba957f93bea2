// ReadComponent lookups on the demo database (a SQLite file, and its copy on a
// PostgreSQL server over loopback when VX_TEST_PGSQL names one), and one schema
// upgrade of an old database.
#include "bench/support/BenchCatalogue.h"
#include "src/db/Catalogue.h"
#include "src/db/ConnectionSpec.h"
#include "src/db/DBConnection.h"
#include "src/db/DatabaseCopy.h"
#include "src/db/Schema.h"
#include "src/settings/Settings.h"
#include "tests/support/TestPostgres.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

// Settings pointing at a fresh database built from script in a temporary folder.
bool prepare(QTemporaryDir& folder, const QString& script)
{
    return PrepareCatalogue(folder.path(), script) && CDBConnection::Instance().Connect();
}

// Lookups one after another on the configured database; with oneCommand set,
// inside one read snapshot as a command that reads the catalogue many times makes
// them (state.range(0)). A PostgreSQL connection takes no snapshot.
void lookups(benchmark::State& state)
{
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

void ReadComponentLookups(benchmark::State& state)
{
    QTemporaryDir folder;
    if (!prepare(folder, QStringLiteral(VX_SOURCE_DIR "/data/sql/vxdados.sql"))) {
        state.SkipWithError("no demo database");
        return;
    }
    lookups(state);
}
BENCHMARK(ReadComponentLookups)->ArgName("oneCommand")->Arg(0)->Arg(1)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// The same lookups on the demo database copied to the server.
void ReadComponentLookupsOnServer(benchmark::State& state)
{
    const std::optional<TestPostgres> server = TestPostgres::FromEnvironment();
    if (!server) {
        state.SkipWithError(TestPostgres::SkipReason().toStdString().c_str());
        return;
    }
    QTemporaryDir folder;
    const QString database = server->CreateDatabase();
    if (database.isEmpty() || !PrepareCatalogue(folder.path(), QStringLiteral(VX_SOURCE_DIR "/data/sql/vxdados.sql"))) {
        state.SkipWithError("no demo database on the server");
        return;
    }
    const ConnectionSpec file = BuildConnectionSpec();
    SetDatabase(QStringLiteral("PGSQL"));
    SetDBServer(server->server());
    SetDBName(database);
    SetDBUser(server->user);
    SetDBPass(server->password);
    if (CopyDatabase(file, BuildConnectionSpec(), false).copied && CDBConnection::Instance().Connect())
        lookups(state);
    else
        state.SkipWithError("the demo database could not be copied to the server");
    CDBConnection::DestroyInstance();
    server->DropDatabase(database);
}
BENCHMARK(ReadComponentLookupsOnServer)->ArgName("oneCommand")->Arg(0)->Arg(1)->Iterations(10000)->Unit(benchmark::kMicrosecond);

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
