// vxhost on a project database on a PostgreSQL server: the copy between kinds, the
// demo's results on a copy, and many sessions on one database at once. The cases
// need a server (VX_TEST_PGSQL) and skip without one.
#include "src/settings/PasswordScramble.h"
#include "tests/support/TestPostgres.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

struct HostRun {
    int status = -1;
    QString out;
    QString err;
};

QString xmlText(QString text)
{
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
}

class ServerSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = TestPostgres::FromEnvironment();
        if (!server)
            GTEST_SKIP() << TestPostgres::SkipReason().toStdString();
        ASSERT_TRUE(folder.isValid());
        database = server->CreateDatabase();
        ASSERT_FALSE(database.isEmpty());
    }

    void TearDown() override
    {
        if (server && !database.isEmpty())
            server->DropDatabase(database);
    }

    // A settings file of the demo installation with the given database keys; its
    // folder is a PROGRAMDATA (the file lies in OE/ below it).
    QString writeSettings(const QString& name, const std::map<QString, QString>& keys)
    {
        const QString programData = folder.filePath(name);
        QDir().mkpath(programData + "/OE");
        const QString path = programData + "/OE/OEREG2022SP0.xml";
        QString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OEREG><registros>\n";
        std::map<QString, QString> all = {{"Location", VX_BIN_DIR "/"}, {"Platform", "vxhost"}, {"VersionVX", "2022"},
                                          {"VersionSP", "0"}, {"IdiomaMenuSel", "2"}, {"UseStartPage", "0"},
                                          {"DBServer", ""}, {"DBUser", ""}, {"DBPass", ""}};
        for (const auto& [key, value] : keys)
            all[key] = value;
        for (const auto& [key, value] : all)
            text += QString("<registro key=\"%1\" value=\"%2\"/>\n").arg(xmlText(key), xmlText(value));
        text += "</registros></OEREG>\n";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }

    QString fileSettings(const QString& name, const QString& databaseFile)
    {
        const QFileInfo info(databaseFile);
        return writeSettings(name, {{"Database", "MDB"}, {"NetworkVX", info.absolutePath() + "/"}, {"DBName", info.fileName()}});
    }

    QString serverSettings(const QString& name)
    {
        return writeSettings(name, {{"Database", "PGSQL"}, {"DBServer", server->server()}, {"DBName", database},
                                    {"DBUser", server->user}, {"DBPass", ScramblePassword(server->password)}});
    }

    // The demo's project database, a fresh SQLite file in the test's folder.
    QString demoFile(const QString& name)
    {
        const QString path = folder.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(VX_BIN_DIR "/demo/VXDADOS.MDB", path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    HostRun vxhost(const QStringList& arguments, const QString& settingsFile = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TMPDIR", folder.path());
        if (!settingsFile.isEmpty())
            environment.insert("PROGRAMDATA", QFileInfo(settingsFile).absolutePath() + "/..");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(VX_BIN_DIR);
        process.start(VXHOST, arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    HostRun copy(const QString& from, const QString& to, bool replace = false)
    {
        QStringList arguments = {"--copy-database", from, to};
        if (replace)
            arguments << "--replace";
        return vxhost(arguments);
    }

    QTemporaryDir folder;
    std::optional<TestPostgres> server;
    QString database;
};

// Every table of a SQLite file: its columns with their declared widths, its
// indexes and its rows, as texts in a stable order.
std::map<QString, QStringList> describe(const QString& path)
{
    std::map<QString, QStringList> tables;
    const QString name = "describe-" + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery names(db);
        names.exec("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (names.next()) {
            const QString table = names.value(0).toString().toUpper();
            QStringList& lines = tables[table];
            QSqlQuery query(db);
            query.exec(QString("SELECT upper(name), CAST(substr(type, instr(type, '(') + 1) AS INTEGER) FROM pragma_table_info('%1')")
                           .arg(names.value(0).toString()));
            while (query.next())
                lines << "column " + query.value(0).toString() + " " + query.value(1).toString();
            query.exec(QString("SELECT upper(il.name), il.\"unique\", upper(ii.name) FROM pragma_index_list('%1') il, "
                               "pragma_index_info(il.name) ii ORDER BY il.name, ii.seqno")
                           .arg(names.value(0).toString()));
            while (query.next())
                lines << "index " + query.value(0).toString() + " " + query.value(1).toString() + " " + query.value(2).toString();
            QStringList rows;
            query.exec("SELECT * FROM " + names.value(0).toString());
            while (query.next()) {
                QStringList fields;
                for (int i = 0; i < query.record().count(); ++i)
                    fields << (query.value(i).isNull() ? "<null>" : query.value(i).toString());
                rows << "row " + fields.join('|');
            }
            rows.sort();
            lines << rows;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return tables;
}

TEST_F(ServerSession, CopyToTheServerAndBackKeepsEveryTableRowAndIndexAndRefusesAnOccupiedTarget)
{
    // The demo database, with an index and a primary key beside its tables.
    const QString original = demoFile("original.mdb");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "prepare");
        db.setDatabaseName(original);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("CREATE INDEX BDVX_KEY ON BDVX (VX_KEY, VX_KEY_NOR)"));
        ASSERT_TRUE(query.exec("CREATE TABLE BDKEYED (K_KEY CHAR(6), K_LANG INTEGER, K_ON BIT, PRIMARY KEY (K_KEY, K_LANG))"));
        ASSERT_TRUE(query.exec("INSERT INTO BDKEYED VALUES ('a''b', 1, 1), ('c', 2, 0), ('d', 3, NULL)"));
    }
    QSqlDatabase::removeDatabase("prepare");

    const QString from = fileSettings("from", original);
    const QString to = serverSettings("to");
    HostRun run = copy(from, to);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("vxhost: copied 34 tables, ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(" rows and 1 indexes from MDB to PGSQL")) << run.out.toStdString();

    run = copy(from, to);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("already holds project tables")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("--replace"));
    run = copy(from, to, true);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();

    const QString back = folder.filePath("back.mdb");   // does not exist yet: the copy makes it
    run = copy(to, fileSettings("back", back));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(describe(back), describe(original));
}

TEST_F(ServerSession, CopyRefusesAKindItCannotReachAndAMissingSource)
{
    HostRun run = copy(writeSettings("sqlserver", {{"Database", "SQLSERVER"}}), serverSettings("to"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("kind SQLSERVER")) << run.err.toStdString();
    run = copy(fileSettings("missing", folder.filePath("none.mdb")), serverSettings("to"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("cannot open the source database")) << run.err.toStdString();
    run = vxhost({"--copy-database", "only-one.xml"});
    EXPECT_EQ(run.status, 2);
}

// The rule check, the lists and the standards dialog print the same on the demo
// database and on its copy on the server.
TEST_F(ServerSession, DemoGivesTheSameResultsOnTheServerAsOnItsFile)
{
    const QString file = fileSettings("file", demoFile("demo.mdb"));
    const QString onServer = serverSettings("server");
    ASSERT_EQ(copy(file, onServer).status, 0);

    const QList<QStringList> commands = {
        {"-l", "demo/demo.lsp", "-e", "(vxBuild)", "demo/demo.dxf"},
        {"-l", VX_SOURCE_DIR "/tests/lists/demo_lists.lsp", "demo/demo.dxf"},
        {"--answer", "ok", "-e", "(prin1 (configuraNormas))"},
        {"-l", "demo/demo.lsp", "-e", "(vxaudit)", "demo/demo.dxf"},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const HostRun onFile = vxhost(QStringList{"--module", VX_MODULE} + command, file);
        const HostRun onPostgres = vxhost(QStringList{"--module", VX_MODULE} + command, onServer);
        EXPECT_EQ(onPostgres.status, onFile.status);
        EXPECT_FALSE(onFile.out.isEmpty());
        EXPECT_EQ(onPostgres.out.toStdString(), onFile.out.toStdString());
        EXPECT_FALSE(onPostgres.out.contains("SQL ERROR"));
    }
}

// Sessions at once on one database: readers run the rule check and the lists,
// writers add standards, each taking the next key. Bounded: a few sessions, a few
// writes each, on loopback.
TEST_F(ServerSession, ManySessionsAtOnceLoseNoRowAndDuplicateNoKey)
{
    constexpr int kReaders = 4, kWriters = 4, kWritesEach = 5;
    const QString onServer = serverSettings("server");
    ASSERT_EQ(copy(fileSettings("file", demoFile("demo.mdb")), onServer).status, 0);

    const QStringList reader = {"--module", VX_MODULE, "-l", "demo/demo.lsp", "-e", "(vxBuild)",
                                "-l", VX_SOURCE_DIR "/tests/lists/demo_lists.lsp", "demo/demo.dxf"};
    ASSERT_EQ(vxhost(reader, onServer).status, 0);   // brings the copy to today's tables
    const HostRun alone = vxhost(reader, onServer);
    ASSERT_EQ(alone.status, 0) << alone.out.toStdString();

    QSet<QString> descriptions;
    std::vector<std::unique_ptr<QProcess>> sessions;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TMPDIR", folder.path());
    environment.insert("PROGRAMDATA", QFileInfo(onServer).absolutePath() + "/..");
    for (int i = 0; i < kReaders + kWriters; ++i) {
        QStringList arguments = reader;
        if (i >= kReaders) {
            arguments = QStringList{"--module", VX_MODULE};
            for (int k = 0; k < kWritesEach; ++k) {
                const QString description = QString("Norma %1-%2").arg(i).arg(k);
                descriptions.insert(description);
                arguments << "--answer" << "description=" + description + ";add" << "-e" << "(prin1 (configuraNormas))";
            }
        }
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(VX_BIN_DIR);
        process->start(VXHOST, arguments);
        sessions.push_back(std::move(process));
    }
    for (int i = 0; i < int(sessions.size()); ++i) {
        QProcess& session = *sessions[i];
        ASSERT_TRUE(session.waitForFinished(180000)) << "session " << i;
        const QString out = QString::fromUtf8(session.readAllStandardOutput());
        SCOPED_TRACE(QString("session %1:\n%2").arg(i).arg(out).toStdString());
        EXPECT_EQ(session.exitCode(), 0);
        EXPECT_FALSE(out.contains("SQL ERROR"));
        EXPECT_FALSE(out.contains("locked", Qt::CaseInsensitive));
        if (i < kReaders)
            EXPECT_EQ(out.toStdString(), alone.out.toStdString());
    }

    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "check");
    db.setHostName(server->host);
    db.setPort(server->port);
    db.setDatabaseName(database);
    ASSERT_TRUE(db.open(server->user, server->password));
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec("SELECT NORM_KEY, NORM_DESCR FROM BDNORMAS"));
    QSet<QString> keys, found;
    int rows = 0;
    while (query.next()) {
        ++rows;
        keys.insert(query.value(0).toString().trimmed());
        found.insert(query.value(1).toString());
    }
    const int expected = 2 + kWriters * kWritesEach;
    std::printf("[ figures  ] %d sessions (%d readers, %d writers of %d standards each); rows expected %d, found %d, "
                "distinct keys %lld\n",
                kReaders + kWriters, kReaders, kWriters, kWritesEach, expected, rows, static_cast<long long>(keys.size()));
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(keys.size(), expected);
    EXPECT_TRUE(found.contains(descriptions));
    db.close();
}

}  // namespace
