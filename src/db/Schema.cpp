/*
 * Brings the project database up to the current set of optional tables and columns. UpgradeSchema
 * runs one Upgrade, either directly or inside a write transaction that first takes the dialect's
 * upgrade lock. Upgrade::run walks its steps in a fixed order. Each step probes the catalogue
 * through TableExists, ColumnExists or ColumnDefinedSize and creates, adds or widens only what is
 * missing, so running it again changes nothing. Table texts pass through the dialect's
 * tableDefinition, and added text columns take its textType. A process-wide atomic flag lets only
 * one thread at a time run the menu-language step.
 */
#include "src/db/Schema.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include "src/db/DBConnection.h"
#include "src/db/ProjectTables.h"
#include "src/db/Query.h"
#include "src/db/SqlDialect.h"
#include "src/db/WriteTransaction.h"
#include "src/settings/Settings.h"

#include <QThread>
#include <atomic>

namespace {

// The statements that create the optional tables.
struct TableStatement {
    // The name probed with TableExists before the table is created.
    const char* table;
    // The CREATE text as written with CHAR and BIT; create() passes it through the dialect's
    // tableDefinition before it runs.
    const char* create;
};

const TableStatement kTipoComp{"BDTIPOCOMP", "CREATE TABLE BDTIPOCOMP ( COMP_KEY varchar(6), TIPO_KEY varchar(6) )"};
const TableStatement kEquip{"BDEQUIP",
    "create table BDEQUIP (EQU_KEY CHAR(6), EQU_DESCR CHAR(30), EQU_PREFIX CHAR(10), EQU_POSFIX CHAR(10), EQU_DIGITS CHAR(1), EQU_INC CHAR(5))"};
const TableStatement kCenu{"BDCENU", "create table BDCENU (CENU_KEY CHAR(6), CENU_NIVEL CHAR(6), CENU_DESCR CHAR(80))"};
const TableStatement kCabo2{"BDCABO2",
    "create table BDCABO2 (CABO_KEY CHAR(6), CABO_NORMA CHAR(6), CABO_TIPO CHAR(6), CABO_TAG CHAR(6), CABO_COR CHAR(6), CABO_WIDTH CHAR(6), CABO_BLOCO CHAR(40), CABO_LTYPE CHAR(40), CABO_LISTA CHAR(6) )"};
const TableStatement kCUser{"BDCUSER", "create table BDCUSER (CUSER_KEY CHAR(6))"};
const TableStatement kCDic{"BDCDIC", "create table BDCDIC (CDIC_KEY CHAR(6), CDIC_FIELD CHAR(80), CDIC_PROMPT CHAR(80), CDIC_WIDTH CHAR(80))"};
const TableStatement kPinos{"BDPINOS",
    "CREATE TABLE BDPINOS ( PINO_KEY varchar(6), PINO_CONECTOR varchar(6), PINO_PINO varchar(6), PINO_ID varchar(100) )"};
const TableStatement kContrapecas{"BDCONTRAPECAS",
    "CREATE TABLE BDCONTRAPECAS (CONTRA_KEY varchar(6), CONTRA_CON_A varchar(6), CONTRA_CON_B varchar(6) )"};
const TableStatement kRep{"BDREP", "create table BDREP (REP_KEY CHAR(8), REP_DESCR CHAR(200))"};
const TableStatement kBlocos{"BDBLOCOS", "create table BDBLOCOS (BLK_VX_KEY CHAR(8), BLK_NORMA CHAR(8), BLK_REP_KEY CHAR(8), BLK_BLOCO CHAR(200))"};
const TableStatement kNumBorn{"BDNUMBORN",
    "create table BDNUMBORN (BOR_KEY CHAR(6), BOR_DESCR CHAR(29), BOR_PREFIX CHAR(40), BOR_POSFIX CHAR(40), BOR_DIGITS CHAR(1), BOR_INC CHAR(5) )"};
const TableStatement kSapCfg{"BDSAPCFG", "create table BDSAPCFG (SAP_KEY CHAR(16), SAP_VAL CHAR(200), SAP_USER CHAR(200))"};
const TableStatement kMatSap{"BDMATSAP", "create table BDMATSAP (MATSAP_TIPO CHAR(1), MATSAP_VXKEY CHAR(8), MATSAP_MAT CHAR(30))"};
const TableStatement kCfg{"BDCFG", "create table BDCFG (CFGKEY CHAR(8), CFGVAL CHAR(200))"};
const TableStatement kBarramento{"BDBARRAMENTO",
    "create table BDBARRAMENTO (BARRA_KEY CHAR(8), VX_KEY CHAR(8), VX_KEY_NOR CHAR(8), BARRA_COR CHAR(8), BARRA_WIDTH CHAR(8), BARRA_LINETYPE CHAR(50))"};
// BDGROUP, BDPAGE and BDPAGEBLOCKS are created together by pageGroups, and never one without the
// others.
const TableStatement kGroup{"BDGROUP",
    "create table BDGROUP ( ERASED BIT, GROUP_KEY INT, LANG INT, NAME CHAR(200), SHORT_NAME CHAR(200), NUM_ORDER INT, AUTO_NUM BIT, HIDDEN BIT, PAGE INT, PAGECOVER INT, PAGEINDEX INT, TOTAL_TARGET INT, NUM_INIT INT)"};
const TableStatement kPage{"BDPAGE",
    "create table BDPAGE ( ERASED BIT, PAGE_KEY INT, PAGE_TYPE INT, NAME CHAR(200), DESC_ATT CHAR(200), REF_SEQ BIT, COL_LABEL CHAR(200), COL_INT CHAR(200), ROW_LABEL CHAR(200), ROW_INT CHAR(200))"};
const TableStatement kPageBlocks{"BDPAGEBLOCKS", "create table BDPAGEBLOCKS ( PAGE_KEY INT, BLOCK INT, PATH CHAR(200))"};

// Set while the menu tables receive their language column.
std::atomic<bool> g_menuLanguageBusy{false};

// One instance per upgrade run. It holds the connection and the dialect the run uses.
class Upgrade {
public:
    // The dialect is looked up once, so every step of one run writes the same forms.
    explicit Upgrade(CDBConnection& db) : db_(db), dialect_(CurrentDialect()) {}

    // The order matters. BDCENU, BDCDIC and BDEQUIP are created before menuLanguageColumns and
    // orderingColumns add columns to them. terminalNumbering creates BDNUMBORN before BOR_ORDER is
    // added to it.
    void run()
    {
        addColumn("BDVINCL", "VL_USAR_REP", "ALTER TABLE BDVINCL ADD  VL_USAR_REP %1(1) ");
        createIfMissing(kTipoComp);
        createIfMissing(kEquip);
        addColumn("BDWIRE", "WIRE_SEG", "ALTER TABLE BDWIRE ADD WIRE_SEG %1(6)");
        for (const TableStatement& table : {kCenu, kCabo2, kCUser, kCDic})
            createIfMissing(table);
        createIfMissing(kPinos);
        createIfMissing(kContrapecas);
        menuLanguageColumns();
        createIfMissing(kRep);
        createIfMissing(kBlocos);
        terminalNumbering();
        orderingColumns();
        for (const char* column : {"VX_DWG", "VX_DWG_2D", "VX_DWG_3D", "VX_DWG_UN"})
            widen("BDVX", column, 50);
        widen("BDMENUS", "MENU_DESCR", 255);
        widen("BDACCOUNTS", "AC_SENHA", 255);
        sapTables();
        createIfMissing(kCfg);
        createIfMissing(kBarramento);
        pageGroups();
        // kGroup already declares NUM_INIT, so only a BDGROUP left by an earlier run without that
        // column gets it here.
        if (!db_.ColumnExists(QStringLiteral("BDGROUP"), QStringLiteral("NUM_INIT")))
            execute(QStringLiteral("ALTER TABLE BDGROUP ADD  NUM_INIT INT"));
    }

private:
    // "char" for Access, "varchar" for SQL Server and PostgreSQL.
    QString text() const { return QLatin1String(dialect_.textType); }
    // Execute's result is dropped, so a failed statement does not stop the later steps.
    void execute(const QString& sql) { db_.Execute(sql, false); }
    // Creates without probing; callers check existence first where needed.
    void create(const TableStatement& table) { execute(dialect_.tableDefinition(QLatin1String(table.create))); }

    bool exists(const TableStatement& table) { return db_.TableExists(QLatin1String(table.table)); }

    void createIfMissing(const TableStatement& table)
    {
        if (!exists(table))
            create(table);
    }

    // statement holds %1 where the dialect's text type goes.
    void addColumn(const char* table, const char* column, const char* statement)
    {
        // For example, on SQL Server the VL_USAR_REP step runs "ALTER TABLE BDVINCL ADD
        // VL_USAR_REP varchar(1) ".
        if (!db_.ColumnExists(QLatin1String(table), QLatin1String(column)))
            execute(QString::fromLatin1(statement).arg(text()));
    }

    void widen(const char* table, const char* column, int width)
    {
        // ColumnDefinedSize gives 0 for a missing column or a failed probe, so the ALTER runs then
        // too. For example, VX_DWG at 40 under Access: the first arg fills %1 to %3, the second
        // fills %4, giving "ALTER TABLE BDVX ALTER COLUMN VX_DWG char(50) NULL".
        if (db_.ColumnDefinedSize(QLatin1String(table), QLatin1String(column)) < width)
            execute(QString::fromLatin1(dialect_.widenColumn).arg(QLatin1String(table), QLatin1String(column), text()).arg(width));
    }

    void menuLanguageColumns()
    {
        bool expected = false;
        // On failure compare_exchange_weak writes the flag's current value into expected, and it
        // may also fail spuriously. That is why expected is reset to false before each retry. The
        // thread sleeps 20 ms between tries.
        while (!g_menuLanguageBusy.compare_exchange_weak(expected, true)) {
            expected = false;
            QThread::msleep(20);
        }
        const QList<QPair<QString, QString>> menus = {{QStringLiteral("BDMENUS"), QStringLiteral("MENU_KEY_LANG")},
                                                      {QStringLiteral("BDWENUS"), QStringLiteral("WENU_KEY_LANG")},
                                                      {QStringLiteral("BDCENU"), QStringLiteral("CENU_KEY_LANG")}};
        // If even one of the three columns exists, the step adds nothing.
        bool allMissing = true;
        for (const auto& [table, column] : menus)
            allMissing = allMissing && !db_.ColumnExists(table, column);
        if (allMissing) {
            // Column 0 of the first row is the lowest LANG_KEY in use. With no rows ReadFieldText
            // gives empty text, so the language falls back to "1".
            RecordsetPtr languages = db_.Query(
                QStringLiteral("select LANG_KEY , LANG_DESCR from BDLANGUAGE where LANG_USE = '1' ORDER BY LANG_KEY"), false, true);
            QString language = ReadFieldText(languages, 0);
            if (language.isEmpty())
                language = QStringLiteral("1");
            SetLibLang(language);
            for (const auto& [table, column] : menus) {
                // For example, on SQL Server: "alter table BDMENUS add MENU_KEY_LANG varchar(1)".
                // Every existing row then receives the language, with its quotes doubled.
                execute(QStringLiteral("alter table ") + table + QStringLiteral(" add ") + column + QLatin1Char(' ') + text()
                        + QStringLiteral("(1)"));
                execute(QStringLiteral("update ") + table + QStringLiteral(" set ") + column + QStringLiteral(" = '")
                        + EscapeQuotes(language) + QLatin1Char('\''));
            }
        }
        // A waiting thread then proceeds and finds the columns already present.
        g_menuLanguageBusy.store(false);
    }

    void terminalNumbering()
    {
        // The seed row and the BDVX update happen only in the run that creates BDNUMBORN, so they
        // are applied once.
        if (exists(kNumBorn))
            return;
        create(kNumBorn);
        execute(QStringLiteral("insert into BDNUMBORN (BOR_KEY, BOR_DESCR, BOR_PREFIX, BOR_POSFIX, BOR_DIGITS, BOR_INC) "
                               "values ('0',' ',' ',' ','1','1')"));
        // Rows whose drawing name starts with BORNE are pointed at the seeded numbering key '0'.
        execute(QStringLiteral("update BDVX set VX_KEY_TAG='0', VX_CONSIST='S' where VX_DWG like 'BORNE%'"));
    }

    void orderingColumns()
    {
        const QList<QPair<QString, QString>> columns = {
            {QStringLiteral("BDDIC"), QStringLiteral("DIC_ORDEM")},   {QStringLiteral("BDWDIC"), QStringLiteral("WDIC_ORDEM")},
            {QStringLiteral("BDCDIC"), QStringLiteral("CDIC_ORDEM")}, {QStringLiteral("BDTAGS"), QStringLiteral("TAG_ORDER")},
            {QStringLiteral("BDSEGM"), QStringLiteral("SEG_ORDER")},  {QStringLiteral("BDEQUIP"), QStringLiteral("EQU_ORDER")},
            {QStringLiteral("BDNUMBORN"), QStringLiteral("BOR_ORDER")}};
        for (const auto& [table, column] : columns)
            if (!db_.ColumnExists(table, column))
                execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + column + QStringLiteral(" INTEGER"));
    }

    void sapTables()
    {
        // A freshly created BDSAPCFG already has SAP_USER; only an existing one may lack it.
        if (exists(kSapCfg))
            addColumn("BDSAPCFG", "SAP_USER", "ALTER TABLE BDSAPCFG ADD SAP_USER %1(200) ");
        else
            create(kSapCfg);
        createIfMissing(kMatSap);
    }

    void pageGroups()
    {
        // If any of the three tables exists the step counts as done. Only when all are missing are
        // they created and filled by MigrateGroups.
        if (exists(kGroup) || exists(kPage) || exists(kPageBlocks))
            return;
        create(kGroup);
        create(kPage);
        create(kPageBlocks);
        MigrateGroups(db_);
    }

    // Referenced, not owned: an Upgrade must not outlive the connection.
    CDBConnection& db_;
    const SqlDialect& dialect_;
};

}  // namespace

void UpgradeSchema(CDBConnection& db)
{
    // Empty for the Access and SQL Server dialects, so only PostgreSQL reaches the transaction
    // below.
    const QString lock = QString::fromLatin1(CurrentDialect().lockForUpgrade);
    const bool inWrite = db.Connection() && db.Connection()->InWrite();   // already one transaction
    // Inside a caller's write transaction the steps run in that transaction, with no lock or
    // transaction of their own.
    if (lock.isEmpty() || inWrite) {
        Upgrade(db).run();
        return;
    }
    // The server's DDL is transactional: other sessions see the whole upgrade, the
    // migrated project structure with it, or none of it; never a table still empty.
    RunInWriteTransaction(db, [&db, &lock] {
        // A failed lock statement makes the work give false, so the transaction is rolled back and
        // no step runs.
        if (!db.Execute(lock, false))
            return false;
        Upgrade(db).run();
        return true;
    });
}
