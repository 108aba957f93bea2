#pragma once
// A project database made for one test: settings in a temporary $PROGRAMDATA,
// a SQLite file built from SQL, and every message box shown collected.
// ProjectDbTest runs the same cases on a PostgreSQL server too: the file built
// from SQL is copied into a database of its own on the server.
#include "platform/win/Dialogs.h"
#include "src/db/ConnectionSpec.h"
#include "src/db/DBConnection.h"
#include "src/db/DatabaseCopy.h"
#include "src/settings/Settings.h"
#include "tests/support/TestPostgres.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("PROGRAMDATA", folder.path().toUtf8());
        qunsetenv("VX_REGISTRY");
        QDir(folder.path()).mkpath(QStringLiteral("OE"));
        QFile settings(folder.path() + QStringLiteral("/OE/OEREG2022SP0.xml"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("<root><registros><registro key=\"Database\" value=\"MDB\"/></registros></root>");
        settings.close();
        SetNetworkVX(folder.path() + QLatin1Char('/'));
        SetDBName(QStringLiteral("VXDADOS.MDB"));
        SetLibLang(QStringLiteral("1"));
        win::SetDialogEcho([this](const QString& text) { shown << text; });
        CDBConnection::DestroyInstance();
    }

    void TearDown() override
    {
        CDBConnection::DestroyInstance();
        win::SetDialogEcho([](const QString&) {});
        if (postgres && !serverDatabase.isEmpty())
            postgres->DropDatabase(serverDatabase);
    }

    // Builds the database from a SQL script (on a server: through a SQLite file
    // copied there); true on success.
    bool build(const QString& script)
    {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), databasePath(), QStringLiteral(".read ") + script});
        if (!sqlite.waitForFinished(30000) || sqlite.exitCode() != 0)
            return false;
        return !postgres || copyToServer();
    }

    bool isPostgres() const { return postgres.has_value(); }

    // Settings of the server's test database, for the cases to come.
    void useServer()
    {
        SetDatabase(QStringLiteral("PGSQL"));
        SetDBServer(postgres->server());
        SetDBName(serverDatabase);
        SetDBUser(postgres->user);
        SetDBPass(postgres->password);
    }

    bool buildDemo() { return build(QStringLiteral(VX_SOURCE_DIR "/data/sql/vxdados.sql")); }
    bool buildOld() { return build(QStringLiteral(VX_SOURCE_DIR "/tests/db/old_schema.sql")); }

    QString databasePath() const { return folder.path() + QStringLiteral("/VXDADOS.MDB"); }

    CDBConnection& db() { return CDBConnection::Instance(); }

    // Records every statement run from now on.
    QStringList& traceStatements()
    {
        db().SetStatementTrace([this](const QString& sql) { statements << sql; });
        return statements;
    }

    int sqlErrorsShown() const { return shown.filter(QStringLiteral("SQL ERROR: ")).size(); }

    QTemporaryDir folder;
    QStringList shown;
    QStringList statements;
    std::optional<TestPostgres> postgres;   // set by the PostgreSQL cases
    QString serverDatabase;

private:
    bool copyToServer()
    {
        SetDatabase(QStringLiteral("MDB"));
        SetDBName(QStringLiteral("VXDADOS.MDB"));
        const ConnectionSpec file = BuildConnectionSpec();
        if (serverDatabase.isEmpty())
            serverDatabase = postgres->CreateDatabase();
        if (serverDatabase.isEmpty())
            return false;
        useServer();
        const CopyOutcome outcome = CopyDatabase(file, BuildConnectionSpec(), true);
        EXPECT_TRUE(outcome.copied) << outcome.message.toStdString();
        CDBConnection::DestroyInstance();
        return outcome.copied;
    }
};

// The kinds of project database a case runs on.
enum class DbKind { Sqlite, Postgres };

inline std::string DbKindName(const ::testing::TestParamInfo<DbKind>& info)
{
    return info.param == DbKind::Sqlite ? "Sqlite" : "Postgres";
}

class ProjectDbTest : public DbFixture, public ::testing::WithParamInterface<DbKind> {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        if (GetParam() == DbKind::Postgres) {
            postgres = TestPostgres::FromEnvironment();
            if (!postgres)
                GTEST_SKIP() << TestPostgres::SkipReason().toStdString();
        }
    }
};

#define VX_INSTANTIATE_DB_KINDS(Suite) \
    INSTANTIATE_TEST_SUITE_P(Kinds, Suite, ::testing::Values(DbKind::Sqlite, DbKind::Postgres), DbKindName)
