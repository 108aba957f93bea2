/*
 * Checks the SQL text helpers and the connection's query calls, judging each case by return values
 * and by the message boxes the fixture collects in shown. Each TEST_P case runs twice, on the
 * SQLite file and on a PostgreSQL copy of it. The TEST_F cases run only on SQLite, or on settings
 * that point at servers which cannot be reached. SetUp only writes settings and destroys the
 * previous connection, so any case that queries tables must call buildDemo first.
 */
#include "DbFixture.h"

#include "platform/ado/LocalDbApi.h"
#include "src/db/ConnectionSpec.h"
#include "src/db/Query.h"
#include "src/db/SqlDialect.h"

using Query = DbFixture;
using QueryOnEveryKind = ProjectDbTest;

// At 50 characters the text is kept whole; at 51 it becomes 47 characters plus three dots, so the
// shown text never grows past 50.
TEST(SqlText, ShownSqlKeepsFiftyCharactersAndCutsLongerToFortySeven)
{
    const QString fifty(50, QLatin1Char('x'));
    const QString fiftyOne(51, QLatin1Char('y'));
    EXPECT_EQ(ShownSql(fifty), fifty);
    EXPECT_EQ(ShownSql(fiftyOne), QString(47, QLatin1Char('y')) + QStringLiteral("..."));
}

// Each single quote doubles: d'água gains one quote and ''x goes from two to four. The cases
// expect identifiers made of letters, digits and underscores that do not start with a digit.
// DecimalNumber reads leading digits after spaces, so ' 12x' gives 12, '7.9' gives 7, and text
// with no digits gives 0.
TEST(SqlText, EscapeQuotesIdentifiersAndDecimalNumbers)
{
    EXPECT_EQ(EscapeQuotes("d'água ''x"), QStringLiteral("d''água ''''x"));
    for (const char* good : {"BDVX", "vx_key", "_A1"})
        EXPECT_TRUE(IsPlainIdentifier(good)) << good;
    for (const char* bad : {"", "1A", "BDVX;", "A B", "A'", "A--", "A.B"})
        EXPECT_FALSE(IsPlainIdentifier(bad)) << bad;
    const QList<QPair<QString, int>> numbers = {{"0099", 99}, {" 12x", 12}, {"-3", -3}, {"abc", 0}, {"", 0}, {"7.9", 7}};
    for (const auto& [text, number] : numbers)
        EXPECT_EQ(DecimalNumber(text), number) << text.toStdString();
}

// The setup statement passes false, while the failing insert passes true; that insert must show
// exactly one SQL ERROR box. The box holds the statement and the backend's own message.
TEST_P(QueryOnEveryKind, FailingExecuteWithUpgradeShowsOneMessage)
{
    ASSERT_TRUE(buildDemo());
    ASSERT_TRUE(db().Execute("create table BDGROUP (GROUP_KEY INT, NUM_INIT INT)", false));
    EXPECT_FALSE(db().Execute("insert into NO_SUCH_TABLE values (1)", true));
    ASSERT_EQ(sqlErrorsShown(), 1) << shown.join(QLatin1Char('\n')).toStdString();
    // The statement text is followed by a newline, space, newline and space before the backend's
    // message.
    EXPECT_TRUE(shown.first().contains("SQL ERROR: insert into NO_SUCH_TABLE values (1)\n \n "));
    EXPECT_TRUE(shown.first().contains(isPostgres() ? "does not exist" : "no such table")) << shown.first().toStdString();
}

TEST_P(QueryOnEveryKind, QueriesWithoutRowsGiveEmptyAndStatementsWithoutRowsSucceed)
{
    ASSERT_TRUE(buildDemo());
    // A query with no rows gives an empty string and no box; count(*) always returns a row, so its
    // 0 is a real value.
    EXPECT_EQ(db().QueryString("select NORM_DESCR from BDNORMAS where NORM_KEY = 'none'"), QString());
    EXPECT_EQ(db().QueryInt("select count(*) from BDNORMAS where NORM_KEY = 'none'"), 0);
    EXPECT_EQ(db().QueryInt("select count(*) from BDNORMAS"), 2);
    EXPECT_EQ(db().QueryColumn("select NORM_KEY from BDNORMAS order by NORM_KEY"), (QStringList{"1", "2"}));
    // An update that matches no rows still counts as success.
    EXPECT_TRUE(db().Execute("update BDNORMAS set NORM_DESCR = NORM_DESCR where 1 = 0"));
    EXPECT_EQ(sqlErrorsShown(), 0);
}

// NextKey starts at 1 on an empty table, then gives the highest key read as a number plus one.
// '0099' counts as 99 and beats '7', which would sort higher as text, so the answer is 100.
TEST_P(QueryOnEveryKind, NextKeyStartsAtOneAndCountsNumerically)
{
    ASSERT_TRUE(buildDemo());
    ASSERT_TRUE(db().Execute("create table BDKEYS (K_KEY CHAR(6))"));
    EXPECT_EQ(db().NextKey("BDKEYS", "K_KEY"), QStringLiteral("1"));
    ASSERT_TRUE(db().Execute("insert into BDKEYS values ('0099')"));
    ASSERT_TRUE(db().Execute("insert into BDKEYS values ('7')"));
    EXPECT_EQ(db().NextKey("BDKEYS", "K_KEY"), QStringLiteral("100"));
    // A table name that is not a plain identifier yields an empty key.
    EXPECT_EQ(db().NextKey("BDKEYS;", "K_KEY"), QString());
}

TEST_P(QueryOnEveryKind, ParametersAreBoundWholeWithDeclaredSize24)
{
    ASSERT_TRUE(buildDemo());
    // The text is longer than 24 characters and holds a quote; it must read back unchanged.
    const QString longText = QStringLiteral("longer than twenty-four characters, with ' quotes");
    ASSERT_TRUE(db().ExecuteParams("insert into BDNORMAS (NORM_KEY, NORM_DESCR) values (?, ?)", {"9", longText}));
    EXPECT_EQ(db().QueryString("select NORM_DESCR from BDNORMAS where NORM_KEY = ?", {"9"}), longText);
    // The quote-laden text is bound as one value, so no key matches it and the count is 0.
    EXPECT_EQ(db().QueryInt("select count(*) from BDNORMAS where NORM_KEY = ?", {"' OR '1'='1"}), 0);
    // A failing parameterised statement shows one SQL error box, just as Execute does.
    EXPECT_FALSE(db().ExecuteParams("insert into NO_SUCH (A) values (?)", {"1"}));
    EXPECT_EQ(sqlErrorsShown(), 1);
}

TEST_P(QueryOnEveryKind, BitColumnsReadAsFlags)
{
    ASSERT_TRUE(buildDemo());
    // tableDefinition adapts the create statement to the backend in use before it runs.
    ASSERT_TRUE(db().Execute(CurrentDialect().tableDefinition("create table BDFLAGS (F BIT, N INT, T CHAR(4))")));
    ASSERT_TRUE(db().Execute("insert into BDFLAGS values (1, 5, '1')"));
    EXPECT_TRUE(db().QueryFlag("select F from BDFLAGS"));
    EXPECT_FALSE(db().QueryFlag("select T from BDFLAGS"));   // text is no flag
    EXPECT_EQ(db().QueryInt("select N from BDFLAGS"), 5);
    EXPECT_EQ(db().QueryInt("select T from BDFLAGS"), 0);    // text is no integer
}

TEST_F(Query, ConnectionKinds)
{
    ASSERT_TRUE(buildDemo());
    EXPECT_TRUE(db().Connect());
    EXPECT_TRUE(db().Reconnect());

    // Database kinds match case-sensitively, so mdb is refused just like an empty setting, and no
    // connection is left.
    SetDatabase("mdb");
    EXPECT_FALSE(db().Reconnect());
    SetDatabase("");
    EXPECT_FALSE(db().Reconnect());
    EXPECT_EQ(db().Connection(), nullptr);

    SetDatabase("MDB");
    // Without the separator the path points at no existing file, so the reconnection fails.
    SetNetworkVX(folder.path());   // no trailing separator: folder and file name run together
    EXPECT_FALSE(db().Reconnect());

    // A file with the expected name but content that is not SQLite must also fail to open.
    QFile notSqlite(folder.path() + "/TEXT.MDB");
    ASSERT_TRUE(notSqlite.open(QIODevice::WriteOnly));
    notSqlite.write("Standard Jet DB, not this one");
    notSqlite.close();
    SetNetworkVX(folder.path() + "/");
    SetDBName("TEXT.MDB");
    EXPECT_FALSE(db().Reconnect());
    // None of these failed connections shows a box.
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(Query, LocalDbWithoutTheInstanceApiCannotConnect)
{
    SetDatabase("LOCALDB");
    SetDBServer("");
    EXPECT_EQ(BuildConnectionSpec().connectionString,
              QStringLiteral("Provider=SQLNCLI11;Server=(localdb)\\MSSQLLocalDB;Database=RI2022DE0;Integrated Security=SSPI;"));
    // The instance start call gives this failure code here, and Connect must then fail and leave
    // no connection.
    EXPECT_EQ(ado::LocalDBStartInstance(u"MSSQLLocalDB", 0, nullptr, nullptr), static_cast<ado::HRESULT>(0x89C50116u));
    EXPECT_FALSE(db().Connect());
    EXPECT_EQ(db().Connection(), nullptr);
    EXPECT_TRUE(shown.isEmpty());   // connecting is silent; the query that needed it tells the user
    // The box appears only when a query needs the connection, and it names the LOCALDB setting.
    EXPECT_EQ(db().Query("select 1"), nullptr);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("LOCALDB"))) << shown.first().toStdString();
}

TEST_F(Query, SqlServerBuildsItsStringAndFailsCleanlyWithoutServer)
{
    SetDatabase("SQLSERVER");
    SetDBUser("");
    SetDBPass("s3cret");
    SetDBName("PROJ");
    SetDBServer("127.0.0.1,1");
    // The password stays in the spec's own field and out of the connection string; an empty user
    // still writes User ID=.
    const ConnectionSpec target = BuildConnectionSpec();
    EXPECT_EQ(target.connectionString,
              QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True;User ID=;Initial Catalog=PROJ;Data Source=127.0.0.1,1"));
    EXPECT_EQ(target.password, QStringLiteral("s3cret"));
    EXPECT_FALSE(target.connectionString.contains("s3cret"));
    // Nothing listens on port 1 of the loopback address, so Connect fails without a box.
    EXPECT_FALSE(db().Connect());
    EXPECT_EQ(db().Connection(), nullptr);
    EXPECT_TRUE(shown.isEmpty());
}

// Registers each TEST_P case as Kinds/QueryOnEveryKind.Case/Sqlite and .../Postgres. The Postgres
// run is skipped when the environment names no server.
VX_INSTANTIATE_DB_KINDS(QueryOnEveryKind);

