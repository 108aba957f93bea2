// vxhost on a project database on a PostgreSQL server: the copy between kinds, the
// demo's results on a copy, and many sessions on one database at once. The cases
// need a server (VX_TEST_PGSQL) and skip without one.
#include "src/settings/PasswordScramble.h"
#include "tests/support/TestPostgres.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

// Runs vxhost end to end against a PostgreSQL project database: copies between a SQLite file and
// the server, compares results on a file and on its server copy, and runs concurrent sessions,
// upgrades and a mid-run server loss. The ServerSession fixture gives each test its own temporary
// folder and a fresh server database, dropped afterwards. Settings XML files, written under
// per-name PROGRAMDATA folders, tell each vxhost process which database to use. vxhost sets
// PROGRAMDATA from a settings file's path. describe and tableRows turn databases into sorted
// texts, so the file and the server can be compared as plain lists.
struct HostRun {
    int status = -1;
    QString out;
    QString err;
};

// '&' is replaced first so the ampersands of the later entities are not escaped again; with '&'
// last, "<" would end as "&amp;lt;". Example: a"b<c becomes a&quot;b&lt;c.
QString xmlText(QString text)
{
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
}

// Without a configured server every test skips in SetUp, before any folder or database is made.
class ServerSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = TestPostgres::FromEnvironment();
        if (!server)
            GTEST_SKIP() << TestPostgres::SkipReason().toStdString();
        ASSERT_TRUE(folder.isValid());
        // The returned name is used in the settings files, in direct connections and in the ALTER
        // DATABASE and pg_stat_activity statements; an empty name means creation failed.
        database = server->CreateDatabase();
        ASSERT_FALSE(database.isEmpty());
    }

    void TearDown() override
    {
        // A skipped test leaves server empty and a failed creation leaves database empty; in both
        // cases there is nothing to drop.
        if (server && !database.isEmpty())
            server->DropDatabase(database);
    }

    // A settings file of the demo installation with the given database keys; its
    // folder is a PROGRAMDATA (the file lies in OE/ below it).
    QString writeSettings(const QString& name, const std::map<QString, QString>& keys)
    {
        // Each name gets its own PROGRAMDATA folder; calling again with the same name rewrites
        // that folder's file, since WriteOnly truncates it.
        const QString programData = folder.filePath(name);
        QDir().mkpath(programData + "/OE");
        const QString path = programData + "/OE/OEREG2022SP0.xml";
        QString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OEREG><registros>\n";
        // Defaults first, then the caller's keys override them by key. std::map writes the
        // registros sorted by key.
        std::map<QString, QString> all = {{"Location", VX_BIN_DIR "/"}, {"Platform", "vxhost"}, {"VersionVX", "2022"},
                                          {"VersionSP", "0"}, {"IdiomaMenuSel", "2"}, {"UseStartPage", "0"},
                                          {"DBServer", ""}, {"DBUser", ""}, {"DBPass", ""}};
        for (const auto& [key, value] : keys)
            all[key] = value;
        for (const auto& [key, value] : all)
            text += QString("<registro key=\"%1\" value=\"%2\"/>\n").arg(xmlText(key), xmlText(value));
        text += "</registros></OEREG>\n";
        QFile file(path);
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // returns a value; on failure the path is still returned.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }

    QString fileSettings(const QString& name, const QString& databaseFile)
    {
        const QFileInfo info(databaseFile);
        // Example: /tmp/x/demo.mdb gives NetworkVX "/tmp/x/" (with trailing slash) and DBName
        // "demo.mdb".
        return writeSettings(name, {{"Database", "MDB"}, {"NetworkVX", info.absolutePath() + "/"}, {"DBName", info.fileName()}});
    }

    QString serverSettings(const QString& name)
    {
        // The password goes into the file scrambled; the plain one is used only by the test's own
        // connections.
        return writeSettings(name, {{"Database", "PGSQL"}, {"DBServer", server->server()}, {"DBName", database},
                                    {"DBUser", server->user}, {"DBPass", ScramblePassword(server->password)}});
    }

    // The demo's project database, a fresh SQLite file in the test's folder.
    QString demoFile(const QString& name)
    {
        const QString path = folder.filePath(name);
        // QFile::copy fails when the target exists, so an earlier copy under the same name is
        // removed first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(VX_BIN_DIR "/demo/VXDADOS.MDB", path));
        // The copy may carry the installation file's permissions; owner write is needed because
        // sessions migrate and add rows to it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    HostRun vxhost(const QStringList& arguments, const QString& settingsFile = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TMPDIR", folder.path());
        // PROGRAMDATA is the folder above OE/, matching writeSettings' layout. Without a settings
        // file it is inherited, as in copy, where the settings files are passed as arguments.
        if (!settingsFile.isEmpty())
            environment.insert("PROGRAMDATA", QFileInfo(settingsFile).absolutePath() + "/..");
        process.setProcessEnvironment(environment);
        // Relative paths in the commands, such as demo/demo.lsp and demo/demo.dxf, resolve against
        // the binary folder.
        process.setWorkingDirectory(VX_BIN_DIR);
        process.start(VXHOST, arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    HostRun copy(const QString& from, const QString& to, bool replace = false)
    {
        // Both arguments are settings files; the source and target kinds come from their Database
        // keys.
        QStringList arguments = {"--copy-database", from, to};
        // Without --replace a target already holding project tables is refused with status 1.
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
    // The connection name includes the path, so describing two files gives two distinct
    // connections.
    const QString name = "describe-" + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery names(db);
        names.exec("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (names.next()) {
            // Upper-cased so tables, columns and indexes compare regardless of the case the copies
            // leave them in.
            const QString table = names.value(0).toString().toUpper();
            QStringList& lines = tables[table];
            QSqlQuery query(db);
            // The width is whatever follows '(' read as an integer: "CHAR(6)" leaves "6)", which
            // casts to 6; "INTEGER" has no '(', so instr gives 0, substr keeps the whole type and
            // the cast gives 0.
            query.exec(QString("SELECT upper(name), CAST(substr(type, instr(type, '(') + 1) AS INTEGER) FROM pragma_table_info('%1')")
                           .arg(names.value(0).toString()));
            while (query.next())
                lines << "column " + query.value(0).toString() + " " + query.value(1).toString();
            // One line per indexed column, in index-name and column-position order, with the
            // unique flag; an index on two columns gives two lines.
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
            // Sorted because the SELECT has no ORDER BY and the copy need not keep row order.
            rows.sort();
            lines << rows;
        }
    }
    // Called only after the inner block, once the QSqlDatabase and queries using the connection
    // are destroyed.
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
        // An added index, a composite primary key, a value holding a quote and a NULL give the
        // round trip cases beyond the demo's plain tables.
        ASSERT_TRUE(query.exec("CREATE INDEX BDVX_KEY ON BDVX (VX_KEY, VX_KEY_NOR)"));
        ASSERT_TRUE(query.exec("CREATE TABLE BDKEYED (K_KEY CHAR(6), K_LANG INTEGER, K_ON BIT, PRIMARY KEY (K_KEY, K_LANG))"));
        ASSERT_TRUE(query.exec("INSERT INTO BDKEYED VALUES ('a''b', 1, 1), ('c', 2, 0), ('d', 3, NULL)"));
    }
    QSqlDatabase::removeDatabase("prepare");

    const QString from = fileSettings("from", original);
    const QString to = serverSettings("to");
    HostRun run = copy(from, to);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const std::map<QString, QStringList> tables = describe(original);
    // The table count in the message must equal the number of tables describe finds in the source.
    EXPECT_TRUE(run.out.startsWith(QString("vxhost: copied %1 tables, ").arg(tables.size()))) << run.out.toStdString();
    // One index is expected, matching the single CREATE INDEX above.
    EXPECT_TRUE(run.out.contains(" rows and 1 indexes from MDB to PGSQL")) << run.out.toStdString();

    // The same copy again finds the target occupied; --replace then overwrites it.
    run = copy(from, to);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("already holds project tables")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("--replace"));
    run = copy(from, to, true);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();

    const QString back = folder.filePath("back.mdb");   // does not exist yet: the copy makes it
    // The server copy goes back into a new file, whose tables, widths, indexes and rows must match
    // the prepared original.
    run = copy(to, fileSettings("back", back));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(describe(back), tables);
}

TEST_F(ServerSession, CopyRefusesAKindItCannotReachAndAMissingSource)
{
    // SQLSERVER is a kind the copy refuses with status 1, naming the kind.
    HostRun run = copy(writeSettings("sqlserver", {{"Database", "SQLSERVER"}}), serverSettings("to"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("kind SQLSERVER")) << run.err.toStdString();
    run = copy(fileSettings("missing", folder.filePath("none.mdb")), serverSettings("to"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("cannot open the source database")) << run.err.toStdString();
    run = vxhost({"--copy-database", "only-one.xml"});
    // A single argument ends with status 2, apart from the refusals' 1.
    EXPECT_EQ(run.status, 2);
}

// The rows of a project-structure table, in a stable order, as texts.
QStringList tableRows(QSqlDatabase db, const QString& table)
{
    QStringList rows;
    QSqlQuery query(db);
    EXPECT_TRUE(query.exec("SELECT * FROM " + table)) << table.toStdString();
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << (query.value(i).isNull() ? "<null>" : query.value(i).toString().trimmed());
        rows << fields.join('|');
    }
    rows.sort();
    return rows;
}

// The rows of each of the tables in the SQLite file at path.
void readFileTables(const QString& path, const QStringList& tables, std::map<QString, QStringList>* rows)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "file tables");
        db.setDatabaseName(path);
        // ASSERT works here because the function returns void; callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop on failure.
        ASSERT_TRUE(db.open());
        for (const QString& table : tables)
            (*rows)[table] = tableRows(db, table);
    }
    QSqlDatabase::removeDatabase("file tables");
}

const QStringList kProjectStructure = {"BDGROUP", "BDPAGE", "BDPAGEBLOCKS"};

// The rule check (vxhost check, text and JSON, and vxBuild in a session), the
// lists and the standards dialog print the same on the demo database and on its
// copy on the server.
TEST_F(ServerSession, DemoGivesTheSameResultsOnTheServerAsOnItsFile)
{
    const QString file = fileSettings("file", demoFile("demo.mdb"));
    const QString onServer = serverSettings("server");
    // The demo file is copied to the server before any command, so both start from the same rows.
    ASSERT_EQ(copy(file, onServer).status, 0);

    // Text check, JSON check on two drawings, a session build, the list script, the standards
    // dialog, and a standard added then read back.
    const QList<QStringList> commands = {
        {"check", "-l", "demo/demo.lsp", "demo/demo.dxf"},
        {"check", "--format", "json", "-l", "demo/demo.lsp", "demo/demo.dxf", "demo/demo_limpo.dxf"},
        {"-l", "demo/demo.lsp", "-e", "(vxBuild)", "demo/demo.dxf"},
        {"-l", VX_SOURCE_DIR "/tests/lists/demo_lists.lsp", "demo/demo.dxf"},
        {"--answer", "ok", "-e", "(prin1 (configuraNormas))"},
        {"--answer", "description=NR 10;add", "-e", "(prin1 (configuraNormas))", "-e", "(prin1 (configuraNormas))"},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        QStringList arguments = command;
        // After a "check" subcommand, so {"check", "-l", ...} becomes {"check", "--module=...",
        // "-l", ...}; otherwise at the front.
        arguments.insert(command.first() == "check" ? 1 : 0, "--module=" VX_MODULE);
        // The file and the server each take their own writes from the "add" command, so both go
        // through the same sequence of states.
        const HostRun onFile = vxhost(arguments, file);
        const HostRun onPostgres = vxhost(arguments, onServer);
        EXPECT_EQ(onPostgres.status, onFile.status) << onPostgres.err.toStdString();
        // Guards against two empty outputs passing as equal.
        EXPECT_FALSE(onFile.out.isEmpty());
        // Compared as std::string so a mismatch prints both texts in full.
        EXPECT_EQ(onPostgres.out.toStdString(), onFile.out.toStdString());
        EXPECT_EQ(onPostgres.err.toStdString(), onFile.err.toStdString());
        EXPECT_FALSE(onPostgres.out.contains("SQL ERROR"));
    }
}

// Sessions at once on one fresh copy of the demo database: readers run the rule
// check and the lists, writers add standards, each taking the next key. The copy
// still has the former group table, so the sessions that first need the project
// structure (groups, pages and their blocks) meet at its migration. Bounded: a few
// sessions, a few writes each, on loopback.
TEST_F(ServerSession, ManySessionsAtOnceLoseNoRowAndDuplicateNoKey)
{
    // 4 writers adding 5 standards each add 20 rows.
    constexpr int kReaders = 4, kWriters = 4, kWritesEach = 5;
    const QString demo = demoFile("demo.mdb");
    const QString file = fileSettings("file", demo);
    const QString onServer = serverSettings("server");
    ASSERT_EQ(copy(file, onServer).status, 0);

    const QStringList reader = {"--module", VX_MODULE, "-l", "demo/demo.lsp", "-e", "(vxBuild)",
                                "-l", VX_SOURCE_DIR "/tests/lists/demo_lists.lsp", "demo/demo.dxf"};
    // Run on the file, whose server copy was made before, so the server still has the former group
    // table and its sessions meet the migration. Its stdout is what each reader must print.
    const HostRun alone = vxhost(reader, file);   // also migrates the file's project structure once
    ASSERT_EQ(alone.status, 0) << alone.err.toStdString();
    std::map<QString, QStringList> structure;
    ASSERT_NO_FATAL_FAILURE(readFileTables(demo, kProjectStructure, &structure));
    ASSERT_FALSE(structure["BDGROUP"].isEmpty());

    QStringList descriptions;
    std::vector<std::unique_ptr<QProcess>> sessions;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TMPDIR", folder.path());
    environment.insert("PROGRAMDATA", QFileInfo(onServer).absolutePath() + "/..");
    // Every session starts before any is waited on, so all eight overlap.
    for (int i = 0; i < kReaders + kWriters; ++i) {
        QStringList arguments = reader;
        if (i >= kReaders) {
            QStringList answers;
            for (int k = 0; k < kWritesEach; ++k) {
                // Writer 4 answers "description=Norma 4-0;add;description=Norma 4-1;add;..." up to
                // 4-4; all 20 descriptions differ.
                descriptions << QString("Norma %1-%2").arg(i).arg(k);
                answers << "description=" + descriptions.last() << "add";
            }
            arguments = QStringList{"--module", VX_MODULE, "--answer", answers.join(';'), "-e", "(princ (configuraNormas))"};
        }
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(VX_BIN_DIR);
        process->start(VXHOST, arguments);
        sessions.push_back(std::move(process));
    }
    int succeeded = 0;
    for (int i = 0; i < int(sessions.size()); ++i) {
        QProcess& session = *sessions[i];
        ASSERT_TRUE(session.waitForFinished(180000)) << "session " << i << " did not end in 3 minutes";
        const QString out = QString::fromUtf8(session.readAllStandardOutput());
        const QString err = QString::fromUtf8(session.readAllStandardError());
        SCOPED_TRACE(QString("session %1:\n%2\n%3").arg(i).arg(out, err).toStdString());
        EXPECT_EQ(session.exitCode(), 0);
        EXPECT_FALSE(out.contains("SQL ERROR"));
        // Both channels are searched, so a lock message anywhere fails the session.
        EXPECT_FALSE((out + err).contains("locked", Qt::CaseInsensitive));
        if (i < kReaders)
            EXPECT_EQ(out.toStdString(), alone.out.toStdString());
        else
            EXPECT_TRUE(out.endsWith('T'));
        succeeded += session.exitCode() == 0 ? 1 : 0;
    }

    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "check");
    db.setHostName(server->host);
    db.setPort(server->port);
    db.setDatabaseName(database);
    ASSERT_TRUE(db.open(server->user, server->password));
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec("SELECT NORM_KEY, NORM_DESCR FROM BDNORMAS"));
    QSet<QString> keys;
    QStringList found;
    int rows = 0;
    while (query.next()) {
        ++rows;
        keys.insert(query.value(0).toString().trimmed());
        found << query.value(1).toString().trimmed();
    }
    // 2 rows beside the 20 written: 22.
    const int expected = 2 + kWriters * kWritesEach;
    int structureExpected = 0, structureFound = 0;
    for (const QString& table : kProjectStructure) {
        const QStringList onServerRows = tableRows(db, table);
        // Server structure rows must equal the single migration done on the file, whatever order
        // the sessions met it in.
        EXPECT_EQ(onServerRows, structure[table]) << table.toStdString();
        structureExpected += structure[table].size();
        structureFound += onServerRows.size();
    }
    // Printed to the test log alongside gtest's lines.
    std::printf("[ figures  ] %d sessions (%d readers: rule check + lists; %d writers of %d standards each), %d ended "
                "with status 0; standards expected %d, found %d, distinct keys %lld; project-structure rows "
                "expected %d, found %d\n",
                kReaders + kWriters, kReaders, kWriters, kWritesEach, succeeded, expected, rows,
                static_cast<long long>(keys.size()), structureExpected, structureFound);
    EXPECT_EQ(rows, expected);
    // Every row having its own key shows no two writers took the same next key.
    EXPECT_EQ(keys.size(), expected) << "keys taken twice";
    // Each description once: none lost, none written twice.
    for (const QString& description : descriptions)
        EXPECT_EQ(found.count(description), 1) << description.toStdString();
    db.close();
}

// Sessions that meet an old database at once on the server: each finds tables
// missing and upgrades it. The upgrade lands once: no session is shown a clash of
// two upgrades, and the project structure is migrated once, as one session alone
// migrates it on the same database as a file.
TEST_F(ServerSession, SessionsMeetingAnOldDatabaseAtOnceUpgradeItOnce)
{
    constexpr int kSessions = 8;
    const QString old = folder.filePath("old.mdb");
    {
        QFile script(VX_SOURCE_DIR "/tests/db/old_schema.sql");
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
        db.setDatabaseName(old);
        ASSERT_TRUE(db.open());
        QString text = QString::fromUtf8(script.readAll());
        // Comments are stripped before splitting, so each piece holds only SQL.
        text.remove(QRegularExpression("--[^\n]*"));
        for (const QString& statement : text.split(";\n", Qt::SkipEmptyParts)) {
            QSqlQuery query(db);
            // Skips blank pieces, such as whitespace after the last ";\n".
            if (!statement.trimmed().isEmpty()) {
                ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
            }
        }
    }
    QSqlDatabase::removeDatabase("old");
    const QString onServer = serverSettings("server");
    // The server gets the old database before any upgrade touches the file.
    ASSERT_EQ(copy(fileSettings("old", old), onServer).status, 0);

    const QStringList session = {"--module", VX_MODULE, "-l", "demo/demo.lsp", "-e", "(vxBuild)", "demo/demo.dxf"};
    // One session alone upgrades the file; its tables are the reference for the concurrent
    // upgrade.
    ASSERT_EQ(vxhost(session, fileSettings("file", old)).status, 0);
    const QStringList upgraded = {"BDGROUP", "BDPAGE", "BDPAGEBLOCKS", "BDNUMBORN"};
    std::map<QString, QStringList> once;
    ASSERT_NO_FATAL_FAILURE(readFileTables(old, upgraded, &once));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TMPDIR", folder.path());
    environment.insert("PROGRAMDATA", QFileInfo(onServer).absolutePath() + "/..");
    std::vector<std::unique_ptr<QProcess>> sessions;
    for (int i = 0; i < kSessions; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(VX_BIN_DIR);
        // Merged, so the checks below see both channels.
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(VXHOST, session);
        sessions.push_back(std::move(process));
    }
    for (auto& process : sessions) {
        ASSERT_TRUE(process->waitForFinished(180000));
        const QString out = QString::fromUtf8(process->readAll());
        // These are PostgreSQL's messages for a second create of a table or a second insert of a
        // key.
        EXPECT_FALSE(out.contains("already exists")) << out.toStdString();
        EXPECT_FALSE(out.contains("duplicate key")) << out.toStdString();
    }

    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "upgraded");
    db.setHostName(server->host);
    db.setPort(server->port);
    db.setDatabaseName(database);
    ASSERT_TRUE(db.open(server->user, server->password));
    for (const QString& table : upgraded)
        EXPECT_EQ(tableRows(db, table), once[table]) << table.toStdString();
    db.close();
}

// The findings of one drawing's report, each as its rule and the objects it is
// about (its text names the group, which only the database knows).
QStringList findingTexts(const QJsonObject& drawing)
{
    QStringList texts;
    for (const QJsonValue& value : drawing["findings"].toArray()) {
        const QJsonObject finding = value.toObject();
        QStringList handles;
        for (const QJsonValue& handle : finding["handles"].toArray())
            handles << handle.toString();
        // Example: code 12 on handles 1A and 2B gives "12 1A,2B"; a finding with code 0 and no
        // handles gives "0 ".
        texts << QString::number(finding["code"].toInt()) + " " + handles.join(',');
    }
    return texts;
}

// The server goes away while vxhost check works through many drawings: the
// drawings checked before keep their whole findings, the ones after are reported
// as not reaching the database, without the findings that need it, and the run
// does not end as a success.
TEST_F(ServerSession, ServerGoneDuringACheckRunIsToldAsUnreachableNotAsFindings)
{
    constexpr int kDrawings = 40;
    const QString onServer = serverSettings("server");
    ASSERT_EQ(copy(fileSettings("file", demoFile("demo.mdb")), onServer).status, 0);
    const QStringList check = {"check", "--module=" VX_MODULE, "--format", "json", "-l", "demo/demo.lsp"};

    QElapsedTimer clock;
    clock.start();
    // The timed run includes startup, which the wait before cutting the server builds on.
    const HostRun reference = vxhost(check + QStringList{"demo/demo.dxf"}, onServer);
    const qint64 oneDrawing = clock.elapsed();
    ASSERT_EQ(reference.status, 0) << reference.err.toStdString();
    const QJsonObject referenceDrawing = QJsonDocument::fromJson(reference.out.toUtf8())["drawings"][0].toObject();
    // The findings of a fully checked drawing; every drawing checked before the cut must show
    // exactly these.
    const QStringList expected = findingTexts(referenceDrawing);
    ASSERT_EQ(referenceDrawing["database"].toString(), "ok");
    ASSERT_FALSE(expected.isEmpty());

    QStringList arguments = check;
    for (int i = 0; i < kDrawings; ++i)
        arguments << "demo/demo.dxf";
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TMPDIR", folder.path());
    environment.insert("PROGRAMDATA", QFileInfo(onServer).absolutePath() + "/..");
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(VX_BIN_DIR);
    run.start(VXHOST, arguments);
    ASSERT_TRUE(run.waitForStarted());
    // Past the start and a few drawings, well before the last.
    QThread::msleep(static_cast<unsigned long>(oneDrawing * 2));
    // New connections are refused before existing ones are ended, so the host cannot reconnect
    // between the two steps. Administer returns an empty string on success.
    ASSERT_EQ(server->Administer(QString("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(database)), QString());
    ASSERT_EQ(server->Administer(QString("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1'").arg(database)),
              QString());
    ASSERT_TRUE(run.waitForFinished(180000));
    server->Administer(QString("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(database));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    const QString err = QString::fromUtf8(run.readAllStandardError());
    SCOPED_TRACE(err.toStdString());

    const QJsonArray drawings = QJsonDocument::fromJson(out.toUtf8())["drawings"].toArray();
    // Every drawing is reported, including those after the cut.
    ASSERT_EQ(drawings.size(), kDrawings) << out.left(2000).toStdString();
    int reached = 0, unreached = 0;
    for (const QJsonValue& value : drawings) {
        const QJsonObject drawing = value.toObject();
        const QStringList found = findingTexts(drawing);
        // A lost server is reported per drawing under "database", not as a failure of the drawing.
        EXPECT_FALSE(drawing.contains("failure")) << drawing["failure"].toString().toStdString();
        if (drawing["database"].toString() == "ok") {
            ++reached;
            EXPECT_EQ(findingTexts(drawing), expected);
            continue;
        }
        ++unreached;
        EXPECT_EQ(drawing["database"].toString(), "unreachable");
        // The notice that the database rules were skipped (where the server went,
        // as the check got to them), and otherwise only findings the whole check made.
        int notices = 0;
        for (const QJsonValue& finding : drawing["findings"].toArray())
            notices += finding.toObject()["text"].toString()
                           == "Error, Project database unreachable: the catalogue, wire and cable rules were not checked.";
        EXPECT_EQ(notices, 1);
        // The notice is the code-0 finding without handles; the rest are fewer than the full set,
        // as the database rules were skipped.
        EXPECT_EQ(found.count("0 "), 1);
        EXPECT_LT(found.size() - 1, expected.size());
        for (const QString& finding : found) {
            if (finding != "0 ") {
                EXPECT_TRUE(expected.contains(finding)) << "a finding the whole check did not make: " << finding.toStdString();
            }
        }
    }
    std::printf("[ figures  ] %d drawings: %d checked with the database, %d told it was unreachable\n", kDrawings, reached,
                unreached);
    // If timing let the run finish before the cut, the case is skipped rather than failed.
    if (unreached == 0)
        GTEST_SKIP() << "the run ended before the server went away";
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(err.contains("could not reach the project database"));
    EXPECT_FALSE(out.contains("SQL ERROR"));
}

}  // namespace
