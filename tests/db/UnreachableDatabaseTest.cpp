// A project database that cannot be reached, or cannot be upgraded: the user is
// told once per command, the log says why, and the upgrade is tried once per
// connection.
#include "DbFixture.h"

#include "platform/host/FxMainWindow.h"
#include "platform/host/HostKernel.h"
#include "src/db/Catalogue.h"
#include "src/module/Log.h"
#include "src/module/ModuleCommand.h"
#include "src/settings/Messages.h"

#include <QFileInfo>
#include <functional>

namespace {

// TMPDIR points at the fixture folder, which is where log() reads LogFile.txt from. Dialog text is
// echoed into shown, and TakeEvents drains any earlier events so that later calls return only this
// test's events.
class UnreachableDatabase : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        qputenv("TMPDIR", folder.path().toUtf8());
        host::CreateHost();
        win::SetDialogEcho([this](const QString& text) { shown << text; });
        GetFxMainWindow()->TakeEvents();
    }
    void TearDown() override
    {
        qunsetenv("TMPDIR");
        DbFixture::TearDown();
    }

    QString log() const
    {
        QFile file(folder.path() + QStringLiteral("/LogFile.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Counts the echoed entries tagged "[message box]".
    int boxes() const { return shown.filter(QStringLiteral("[message box]")).size(); }

    // The commands of a user: each runs several statements, as a list or a check does.
    void runCommands(int count)
    {
        for (int i = 0; i < count; ++i) {
            const ModuleCommand command;
            for (const char* sql : {"select NORM_DESCR from BDNORMAS", "select DIC_ORDEM from BDDIC", "select 1"})
                db().QueryString(QString::fromLatin1(sql));
            db().Execute(QStringLiteral("update BDNORMAS set NORM_DESCR = 'x' where 1 = 0"));
        }
    }
};

TEST_F(UnreachableDatabase, IsToldOncePerCommandNamingKindAndDatabaseAndLoggedWithItsReason)
{
    const QString file = QDir::toNativeSeparators(databasePath());
    // arrange breaks the setup in one way. kind and database fill the two "%s" of message 270 in
    // order, with "-" where the message has nothing to name. reason is the text expected in the
    // log.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString kind;
        QString database;
        QString reason;
    };
    const Case cases[] = {
        {"no settings file", [&] { QFile::remove(folder.path() + QStringLiteral("/OE/OEREG2022SP0.xml")); }, "-", "-",
         "there is no settings file"},
        {"file missing", [] {}, "MDB", file, "the database file " + file + " does not exist"},
        {"not a database", [&] {
             QFile text(databasePath());
             ASSERT_TRUE(text.open(QIODevice::WriteOnly));
             text.write("Standard Jet DB, not this one");
         }, "MDB", file, "Unrecognized database format"},
        {"unknown kind", [] { SetDatabase(QStringLiteral("mdb")); }, "mdb", "-", "names no database kind"},
        {"no LocalDB", [] { SetDatabase(QStringLiteral("LOCALDB")); }, "LOCALDB", "RI2022DE0 ((localdb)\\MSSQLLocalDB)",
         "cannot be started (0x89c50116)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp and TearDown are called by hand for each case so that the cases do not share
        // settings, echoed text or events.
        SetUp();
        c.arrange();
        runCommands(2);
        // Two commands with four statements each must give exactly two boxes, one per command and
        // not one per statement.
        ASSERT_EQ(boxes(), 2) << shown.join(QString()).toStdString();
        QString message = UtilMessage(270);
        // After the first "%s" is replaced, indexOf finds the second one, so kind and database are
        // filled in order.
        message.replace(message.indexOf(QLatin1String("%s")), 2, c.kind);
        message.replace(message.indexOf(QLatin1String("%s")), 2, c.database);
        EXPECT_TRUE(shown.first().contains(message)) << shown.first().toStdString();
        EXPECT_EQ(sqlErrorsShown(), 0);   // never taken for a failing statement
        EXPECT_TRUE(log().contains(c.reason)) << log().toStdString();
        // One event per command, matching the two boxes.
        EXPECT_EQ(GetFxMainWindow()->TakeEvents(), (QStringList{"database unreachable", "database unreachable"}));
        TearDown();
        shown.clear();
    }
}

// After one unreachable command, building the database makes the next command reach it, and that
// command's unreachable flag stays false.
TEST_F(UnreachableDatabase, ItIsReachedAgainOnceItIsThere)
{
    runCommands(1);
    ASSERT_EQ(boxes(), 1);
    ASSERT_TRUE(buildDemo());
    const ModuleCommand command;
    EXPECT_EQ(db().QueryInt("select count(*) from BDNORMAS"), 2);
    EXPECT_FALSE(db().UnreachableInCommand());
}

// A database file that SQLite must treat as read-only (its write version is
// newer than it knows), with an old schema: no upgrade can succeed.
TEST_F(UnreachableDatabase, AnOldDatabaseThatCannotBeUpgradedShowsOneMessagePerCommandAndIsUpgradedOnce)
{
    // Byte 18 of an SQLite file header is its write version; a value above those SQLite knows
    // makes it open the file read-only. The inner block closes the file before anything opens the
    // database.
    ASSERT_TRUE(buildOld());
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(18));
        ASSERT_TRUE(file.putChar(3));
    }
    // Three commands show one SQL error each, while the schema upgrade's ALTER TABLE is traced
    // only once across all three commands on the same connection.
    QStringList& run = traceStatements();
    runCommands(3);
    EXPECT_EQ(sqlErrorsShown(), 3) << shown.join(QString()).toStdString();
    EXPECT_EQ(run.filter(QStringLiteral("ALTER TABLE BDVINCL ADD")).size(), 1) << run.join(u'\n').toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("readonly"))) << log().toStdString();
}

// The server goes away in the middle of a command: the command is told once that
// the database cannot be reached, with no SQL error and no upgrade; the next
// command, with the server back, connects anew.
class ServerGoneMidCommand : public ProjectDbTest {
protected:
    void SetUp() override
    {
        ProjectDbTest::SetUp();
        qputenv("TMPDIR", folder.path().toUtf8());
        host::CreateHost();
        win::SetDialogEcho([this](const QString& text) { shown << text; });
    }
    void TearDown() override
    {
        qunsetenv("TMPDIR");
        ProjectDbTest::TearDown();
    }
};

// Runs for each database kind, but only a server can lose a connection already opened. Refusing
// new connections and then terminating the backends makes the open connection fail and keeps it
// from reconnecting within the command.
TEST_P(ServerGoneMidCommand, TellsUnreachableOnceAndConnectsAgainInTheNextCommand)
{
    if (!isPostgres())
        GTEST_SKIP() << "only a database server goes away under an open connection";
    ASSERT_TRUE(buildDemo());
    {
        const ModuleCommand command;
        ComponentRecord component;
        ASSERT_TRUE(ReadComponent("105", "1", component));
        // An empty string from Administer is what these asserts take as success.
        ASSERT_EQ(postgres->Administer(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(serverDatabase)), QString());
        ASSERT_EQ(postgres->Administer(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1'")
                                           .arg(serverDatabase)),
                  QString());
        QStringList& run = traceStatements();
        // Both reads fail, but only one box is shown for the command and no SQL error box appears.
        EXPECT_FALSE(ReadComponent("105", "1", component));
        EXPECT_FALSE(ReadComponent("101", "1", component));
        EXPECT_TRUE(db().UnreachableInCommand());
        QString message = UtilMessage(270);
        message.replace(message.indexOf(QLatin1String("%s")), 2, QStringLiteral("PGSQL"));
        message.replace(message.indexOf(QLatin1String("%s")), 2, serverDatabase + " (" + postgres->server() + ")");
        ASSERT_EQ(shown.filter(QStringLiteral("[message box]")).size(), 1) << shown.join('\n').toStdString();
        EXPECT_TRUE(shown.first().contains(message)) << shown.first().toStdString();
        EXPECT_EQ(sqlErrorsShown(), 0) << shown.join('\n').toStdString();
        EXPECT_TRUE(run.filter(QStringLiteral("ALTER"), Qt::CaseInsensitive).isEmpty());   // no upgrade was tried
    }
    // With connections allowed again, a new ModuleCommand connects anew and reads the component.
    ASSERT_EQ(postgres->Administer(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(serverDatabase)), QString());
    const ModuleCommand next;
    ComponentRecord component;
    EXPECT_TRUE(ReadComponent("105", "1", component));
    EXPECT_EQ(component.dwg, QStringLiteral("MOTOR_3F"));
}

VX_INSTANTIATE_DB_KINDS(ServerGoneMidCommand);

}  // namespace
