/*
 * Checks UpgradeSchema against a database built from the old schema script. Every statement run is
 * traced and the first ones are compared with a fixed list; then the group and page tables are
 * read back to check the migrated data. The list is written in SQLite's form, and expectedUpgrade
 * rewrites it for PostgreSQL with the advisory lock statement placed first. A second upgrade must
 * run nothing beyond that lock, so every table and column it adds has to be found already present.
 * The TEST_F case reads sqlite_master, so it runs only on SQLite.
 */
#include "DbFixture.h"

#include "src/db/Catalogue.h"
#include "src/db/ProjectTables.h"
#include "src/db/Query.h"
#include "src/db/Schema.h"
#include "src/db/SqlDialect.h"

#include <QRegularExpression>

namespace {

// The statements, in order, that upgrading the old database runs first. Spacing and case are kept
// exactly as traced, because whole strings are compared; the BDLANGUAGE select is part of the
// traced run too.
const QStringList kOldDatabaseUpgrade = {
    "ALTER TABLE BDVINCL ADD  VL_USAR_REP char(1) ",
    "CREATE TABLE BDTIPOCOMP ( COMP_KEY varchar(6), TIPO_KEY varchar(6) )",
    "create table BDEQUIP (EQU_KEY CHAR(6), EQU_DESCR CHAR(30), EQU_PREFIX CHAR(10), EQU_POSFIX CHAR(10), EQU_DIGITS CHAR(1), EQU_INC CHAR(5))",
    "ALTER TABLE BDWIRE ADD WIRE_SEG char(6)",
    "create table BDCENU (CENU_KEY CHAR(6), CENU_NIVEL CHAR(6), CENU_DESCR CHAR(80))",
    "create table BDCABO2 (CABO_KEY CHAR(6), CABO_NORMA CHAR(6), CABO_TIPO CHAR(6), CABO_TAG CHAR(6), CABO_COR CHAR(6), CABO_WIDTH CHAR(6), CABO_BLOCO CHAR(40), CABO_LTYPE CHAR(40), CABO_LISTA CHAR(6) )",
    "create table BDCUSER (CUSER_KEY CHAR(6))",
    "create table BDCDIC (CDIC_KEY CHAR(6), CDIC_FIELD CHAR(80), CDIC_PROMPT CHAR(80), CDIC_WIDTH CHAR(80))",
    "CREATE TABLE BDPINOS ( PINO_KEY varchar(6), PINO_CONECTOR varchar(6), PINO_PINO varchar(6), PINO_ID varchar(100) )",
    "CREATE TABLE BDCONTRAPECAS (CONTRA_KEY varchar(6), CONTRA_CON_A varchar(6), CONTRA_CON_B varchar(6) )",
    "select LANG_KEY , LANG_DESCR from BDLANGUAGE where LANG_USE = '1' ORDER BY LANG_KEY",
    "alter table BDMENUS add MENU_KEY_LANG char(1)",
    "update BDMENUS set MENU_KEY_LANG = '2'",
    "alter table BDWENUS add WENU_KEY_LANG char(1)",
    "update BDWENUS set WENU_KEY_LANG = '2'",
    "alter table BDCENU add CENU_KEY_LANG char(1)",
    "update BDCENU set CENU_KEY_LANG = '2'",
    "create table BDREP (REP_KEY CHAR(8), REP_DESCR CHAR(200))",
    "create table BDBLOCOS (BLK_VX_KEY CHAR(8), BLK_NORMA CHAR(8), BLK_REP_KEY CHAR(8), BLK_BLOCO CHAR(200))",
    "create table BDNUMBORN (BOR_KEY CHAR(6), BOR_DESCR CHAR(29), BOR_PREFIX CHAR(40), BOR_POSFIX CHAR(40), BOR_DIGITS CHAR(1), BOR_INC CHAR(5) )",
    "insert into BDNUMBORN (BOR_KEY, BOR_DESCR, BOR_PREFIX, BOR_POSFIX, BOR_DIGITS, BOR_INC) values ('0',' ',' ',' ','1','1')",
    "update BDVX set VX_KEY_TAG='0', VX_CONSIST='S' where VX_DWG like 'BORNE%'",
    "ALTER TABLE BDDIC ADD DIC_ORDEM INTEGER",
    "ALTER TABLE BDWDIC ADD WDIC_ORDEM INTEGER",
    "ALTER TABLE BDCDIC ADD CDIC_ORDEM INTEGER",
    "ALTER TABLE BDTAGS ADD TAG_ORDER INTEGER",
    "ALTER TABLE BDSEGM ADD SEG_ORDER INTEGER",
    "ALTER TABLE BDEQUIP ADD EQU_ORDER INTEGER",
    "ALTER TABLE BDNUMBORN ADD BOR_ORDER INTEGER",
    "ALTER TABLE BDVX ALTER COLUMN VX_DWG char(50) NULL",
    "ALTER TABLE BDVX ALTER COLUMN VX_DWG_3D char(50) NULL",
    "ALTER TABLE BDVX ALTER COLUMN VX_DWG_UN char(50) NULL",
    "ALTER TABLE BDMENUS ALTER COLUMN MENU_DESCR char(255) NULL",
    "ALTER TABLE BDACCOUNTS ALTER COLUMN AC_SENHA char(255) NULL",
    "create table BDSAPCFG (SAP_KEY CHAR(16), SAP_VAL CHAR(200), SAP_USER CHAR(200))",
    "create table BDMATSAP (MATSAP_TIPO CHAR(1), MATSAP_VXKEY CHAR(8), MATSAP_MAT CHAR(30))",
    "create table BDCFG (CFGKEY CHAR(8), CFGVAL CHAR(200))",
    "create table BDBARRAMENTO (BARRA_KEY CHAR(8), VX_KEY CHAR(8), VX_KEY_NOR CHAR(8), BARRA_COR CHAR(8), BARRA_WIDTH CHAR(8), BARRA_LINETYPE CHAR(50))",
    "create table BDGROUP ( ERASED BIT, GROUP_KEY INT, LANG INT, NAME CHAR(200), SHORT_NAME CHAR(200), NUM_ORDER INT, AUTO_NUM BIT, HIDDEN BIT, PAGE INT, PAGECOVER INT, PAGEINDEX INT, TOTAL_TARGET INT, NUM_INIT INT)",
    "create table BDPAGE ( ERASED BIT, PAGE_KEY INT, PAGE_TYPE INT, NAME CHAR(200), DESC_ATT CHAR(200), REF_SEQ BIT, COL_LABEL CHAR(200), COL_INT CHAR(200), ROW_LABEL CHAR(200), ROW_INT CHAR(200))",
    "create table BDPAGEBLOCKS ( PAGE_KEY INT, BLOCK INT, PATH CHAR(200))",
};

// On PostgreSQL the upgrade is one transaction that first takes the lock that
// keeps other sessions' upgrades out.
const QString kPostgresUpgradeLock = QStringLiteral("SELECT pg_advisory_xact_lock(2202)");

// What an upgrade of a database that lacks nothing runs.
QStringList nothingToUpgrade(bool postgres)
{
    // A database that lacks nothing still takes the lock on PostgreSQL; on SQLite the run is
    // empty.
    return postgres ? QStringList{kPostgresUpgradeLock} : QStringList{};
}

// The same steps in PostgreSQL's forms: text columns varchar, bits SMALLINT,
// widening through ALTER COLUMN ... TYPE.
QStringList expectedUpgrade(bool postgres)
{
    if (!postgres)
        return kOldDatabaseUpgrade;
    // Matches only the widening statements and captures table, column and size. For example,
    // 'ALTER TABLE BDVX ALTER COLUMN VX_DWG char(50) NULL' becomes 'ALTER TABLE BDVX ALTER COLUMN
    // VX_DWG TYPE varchar(50), ALTER COLUMN VX_DWG DROP NOT NULL'.
    static const QRegularExpression widen(QStringLiteral("^ALTER TABLE (\\w+) ALTER COLUMN (\\w+) char\\((\\d+)\\) NULL$"));
    QStringList statements = {kPostgresUpgradeLock};
    // Each statement is a copy taken by value, so it can be rewritten in place.
    for (QString statement : kOldDatabaseUpgrade) {
        const QRegularExpressionMatch match = widen.match(statement);
        if (match.hasMatch()) {
            statement = QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE varchar(%3), ALTER COLUMN %2 DROP NOT NULL")
                            .arg(match.captured(1), match.captured(2), match.captured(3));
        } else if (statement.startsWith(QLatin1String("create table"), Qt::CaseInsensitive)) {
            // The replacement is case-sensitive: upper-case CHAR( becomes varchar(, and the
            // BDTIPOCOMP and BDPINOS statements, already in varchar, stay as they are.
            statement.replace(QStringLiteral("CHAR("), QStringLiteral("varchar("));
            // Every BIT column in the list is followed by a comma, so each one becomes SMALLINT.
            statement.replace(QStringLiteral(" BIT,"), QStringLiteral(" SMALLINT,"));
        } else {
            // The ADD statements use lower-case char(1) or char(6); the leading space keeps
            // varchar( from matching.
            statement.replace(QStringLiteral(" char("), QStringLiteral(" varchar("));
        }
        statements << statement;
    }
    return statements;
}

// Reads every row of a query as text; a failing query records a test failure but still returns
// what was read, so the comparison that follows shows the mismatch.
QList<QStringList> rows(const QString& sql)
{
    QList<QStringList> result;
    EXPECT_TRUE(QueryTable(sql, result)) << sql.toStdString();
    return result;
}

}  // namespace

using SchemaUpgrade = DbFixture;
using SchemaUpgradeOnEveryKind = ProjectDbTest;

TEST_P(SchemaUpgradeOnEveryKind, OldDatabaseGetsEveryTableAndColumnOnceAndItsGroupsMigrated)
{
    ASSERT_TRUE(buildOld());
    ASSERT_TRUE(db().Connect());
    // Tracing starts after Connect, so run holds only the upgrade's own statements.
    QStringList& run = traceStatements();
    UpgradeSchema(db());

    const QStringList expected = expectedUpgrade(isPostgres());
    // The run may go on past the listed statements, so only its first expected.size() entries are
    // compared.
    ASSERT_GE(run.size(), expected.size());
    EXPECT_EQ(run.mid(0, expected.size()), expected);
    EXPECT_EQ(sqlErrorsShown(), 0) << shown.join(QLatin1Char('\n')).toStdString();
    // SetUp sets 1, and after the upgrade the setting must read 2.
    EXPECT_EQ(GetLibLang(), QStringLiteral("2"));

    // The terminal rule row and the terminals pointing at it; other components untouched.
    EXPECT_EQ(rows("SELECT BOR_KEY, BOR_DIGITS FROM BDNUMBORN"), (QList<QStringList>{{"0", "1"}}));
    // Keys 104 and 106 hold BORNE drawings and are the rows the LIKE update changes; 105 keeps its
    // values.
    EXPECT_EQ(rows("SELECT VX_KEY, VX_KEY_TAG, VX_CONSIST FROM BDVX ORDER BY VX_KEY"),
              (QList<QStringList>{{"104", "0", "S"}, {"105", "4", "N"}, {"106", "0", "S"}}));
    EXPECT_EQ(rows("SELECT MENU_KEY, MENU_DESCR, MENU_KEY_LANG FROM BDMENUS"), (QList<QStringList>{{"105", "Motor", "2"}}));
    // Lower-case names find the same column, so the size probe ignores case.
    EXPECT_EQ(db().ColumnDefinedSize("bdvx", "vx_dwg"), 50);
    EXPECT_EQ(db().ColumnDefinedSize("BDACCOUNTS", "AC_SENHA"), 255);

    // Groups: AUTO_NUM from "s", TOTAL_TARGET only with GP_TOTAL "S", shared main page for equal layouts.
    EXPECT_EQ(rows("SELECT ERASED, GROUP_KEY, LANG, NAME, SHORT_NAME, NUM_ORDER, AUTO_NUM, HIDDEN, PAGE, PAGECOVER, "
                   "PAGEINDEX, TOTAL_TARGET, NUM_INIT FROM BDGROUP ORDER BY GROUP_KEY"),
              (QList<QStringList>{{"0", "1", "1", "Potencia", "POT", "1", "1", "0", "1", "-1", "-1", "-1", "1"},
                                  {"0", "2", "1", "Comando", "CMD", "2", "0", "1", "1", "-1", "-1", "12", "1"},
                                  {"0", "3", "1", "Bornes", "BOR", "3", "0", "0", "2", "-1", "-1", "-1", "1"}}));
    // Groups 1 and 2 both name page 1 in PAGE above, and group 3 names page 2; only these two
    // pages exist.
    EXPECT_EQ(rows("SELECT PAGE_KEY, PAGE_TYPE, DESC_ATT, REF_SEQ, COL_LABEL, COL_INT FROM BDPAGE ORDER BY PAGE_KEY"),
              (QList<QStringList>{{"1", "0", "Potência", "1", "A", "50"}, {"2", "0", "Bornes", "0", "", "0"}}));
    EXPECT_EQ(rows("SELECT PAGE_KEY, BLOCK, PATH FROM BDPAGEBLOCKS"),
              (QList<QStringList>{{"1", "2", "FMT"}, {"1", "0", "SELO"}, {"2", "2", "FMT2"}}));
    EXPECT_EQ(GroupName(2, 1), QStringLiteral("Comando"));

    // Clearing the list keeps run bound to the list the trace callback appends to; assigning a new
    // list to run would not.
    run.clear();
    UpgradeSchema(db());
    EXPECT_EQ(run, nothingToUpgrade(isPostgres())) << run.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SchemaUpgrade, RebuiltColumnsKeepRowsAndIndexes)
{
    ASSERT_TRUE(buildOld());
    ASSERT_TRUE(db().Connect());
    // SQLite has no ALTER COLUMN, so BDVX is rebuilt; its rows and its index must still be there
    // afterwards.
    ASSERT_TRUE(db().Execute("ALTER TABLE BDVX ALTER COLUMN VX_DWG char(50) NULL", false));
    EXPECT_EQ(rows("SELECT VX_KEY, VX_DWG FROM BDVX ORDER BY VX_KEY"),
              (QList<QStringList>{{"104", "BORNE_PASSANTE"}, {"105", "MOTOR"}, {"106", "BORNE_TERRA"}}));
    // QueryString reads the first row only, so this checks that the first index listed is
    // BDVX_KEY.
    EXPECT_EQ(db().QueryString("SELECT name FROM sqlite_master WHERE type = 'index'"), QStringLiteral("BDVX_KEY"));
    EXPECT_TRUE(db().TableExists("BDVX"));
}

TEST_P(SchemaUpgradeOnEveryKind, LanguageColumnsLeftAloneWhenOnlySomeExistAndOneDefaultsToOne)
{
    ASSERT_TRUE(buildOld());
    ASSERT_TRUE(db().Connect());
    // With BDLANGUAGE empty, the setting stays at 1 and the new WENU_KEY_LANG column must hold 1.
    ASSERT_TRUE(db().Execute("DELETE FROM BDLANGUAGE", false));
    UpgradeSchema(db());
    EXPECT_EQ(GetLibLang(), QStringLiteral("1"));
    EXPECT_EQ(db().QueryString("select WENU_KEY_LANG from BDWENUS"), QStringLiteral("1"));

    // An unrelated new table and a setting of 7 must not trigger any upgrade work, and the setting
    // must stay 7.
    ASSERT_TRUE(db().Execute("create table BDX (A CHAR(1))", false));
    SetLibLang("7");
    QStringList& run = traceStatements();
    UpgradeSchema(db());
    EXPECT_EQ(run, nothingToUpgrade(isPostgres()));
    EXPECT_EQ(GetLibLang(), QStringLiteral("7"));
}

TEST_P(SchemaUpgradeOnEveryKind, ExistingGroupTableIsNeverMigratedAgain)
{
    ASSERT_TRUE(buildOld());
    ASSERT_TRUE(db().Connect());
    // A BDGROUP that already exists, even empty and with fewer columns, stops the migration:
    // BDPAGE is never created and no groups are added.
    ASSERT_TRUE(db().Execute(
        CurrentDialect().tableDefinition("create table BDGROUP ( ERASED BIT, GROUP_KEY INT, LANG INT, NAME CHAR(200), NUM_INIT INT)"),
        false));
    UpgradeSchema(db());
    EXPECT_FALSE(db().TableExists("BDPAGE"));
    EXPECT_EQ(db().QueryInt("select count(*) from BDGROUP"), 0);
}

TEST_P(SchemaUpgradeOnEveryKind, ProbesIgnoreCaseAndAnswerMissingWithoutConnection)
{
    // Before buildDemo there is neither a database file nor a server database, so the probes
    // answer false and size 0.
    EXPECT_FALSE(db().TableExists("BDVX"));
    EXPECT_EQ(db().ColumnDefinedSize("BDVX", "VX_DWG"), 0);
    ASSERT_TRUE(buildDemo());
    EXPECT_TRUE(db().ColumnExists("bdvx", "vx_dwg_2d"));   // connects on its own
    EXPECT_TRUE(db().TableExists("bdvx"));
    EXPECT_FALSE(db().ColumnExists("BDVX", "NOPE"));
    // Declared sizes are read back as numbers: 100 for PINO_ID and 6 for CONTRA_KEY.
    EXPECT_EQ(db().ColumnDefinedSize("BDPINOS", "PINO_ID"), 100);
    EXPECT_EQ(db().ColumnDefinedSize("BDCONTRAPECAS", "CONTRA_KEY"), 6);
}

// Runs each case above on SQLite and on PostgreSQL; the Postgres run is skipped when no server is
// configured.
VX_INSTANTIATE_DB_KINDS(SchemaUpgradeOnEveryKind);
