/*
 * Runs the catalogue readers against the demo project database, once for each database kind the
 * fixture instantiates. It checks component, wire and cable records, links, user-table rows, menu
 * texts in the catalogue language, languages, read-only queries, standards editing and group
 * names. Every test starts from a freshly built demo database unless the base fixture marks the
 * kind skipped. Several tests also watch the statement trace or the count of SQL error boxes, so
 * an extra query or a silent failure changes a count. The last test feeds keys built to alter the
 * SQL text and requires each reader to find nothing and the component table to keep its row count.
 */
#include "DbFixture.h"

#include "src/db/Catalogue.h"
#include "src/db/MenuReader.h"
#include "src/db/ProjectTables.h"

// Adds the demo build to the project database setup; the base setup must run first because it
// decides whether this database kind is skipped.
class Catalogue : public ProjectDbTest {
protected:
    void SetUp() override
    {
        ProjectDbTest::SetUp();
        // A skipped kind has no database to build into, so the build runs only when the test is
        // not skipped; an ASSERT inside SetUp stops the test body when the build fails.
        if (!IsSkipped()) {
            ASSERT_TRUE(buildDemo());
        }
    }
};

// Component 108 carries an explode rule, so only the general drawing survives, the 2D, 3D and
// other drawing fields come back empty and no tag rule is read; component 105 keeps every drawing
// and its tag key 4 leads to a rule text.
TEST_P(Catalogue, ComponentExplodeRuleAndTagRule)
{
    ComponentRecord exploded;
    // The trace reference is taken before the reads so that it collects the statements they issue;
    // the BDTAGS filter below counts tag-rule queries.
    QStringList& run = traceStatements();
    ASSERT_TRUE(ReadComponent("108", "1", exploded));
    EXPECT_EQ(exploded.dwg, QStringLiteral("PAINEL_3D"));
    EXPECT_TRUE(exploded.dwg2d.isEmpty() && exploded.dwg3d.isEmpty() && exploded.dwgUn.isEmpty());
    EXPECT_TRUE(exploded.tagRule.isEmpty());
    EXPECT_EQ(run.filter("BDTAGS").size(), 0);   // no tag key, no rule query

    ComponentRecord kept;
    ASSERT_TRUE(ReadComponent("105", "1", kept));
    EXPECT_EQ(kept.dwg, QStringLiteral("MOTOR_3F"));
    EXPECT_EQ(kept.dwg2d, QStringLiteral("MOTOR_3F_2D"));
    EXPECT_EQ(kept.dwg3d, QStringLiteral("MOTOR_3F_3D"));
    EXPECT_EQ(kept.equipo, QStringLiteral("EQ1"));
    EXPECT_EQ(kept.tagKey, QStringLiteral("4"));
    EXPECT_TRUE(kept.tagRule.startsWith(QStringLiteral("Motores - ")));
    EXPECT_TRUE(kept.tagRule.contains(QStringLiteral(": M,")));

    // A failed read must leave the record as it was, which this copy of kept lets the next check
    // compare field by field.
    ComponentRecord untouched = kept;
    EXPECT_FALSE(ReadComponent("9901", "1", untouched));
    EXPECT_EQ(untouched.dwg, kept.dwg);
    // A known component key fails too when the second argument has no matching row in the demo
    // data.
    EXPECT_FALSE(ReadComponent("101", "3", untouched));
}

// The record readers return false for an unknown key, while the list-flag helpers return a null
// string, so a caller can tell a missing row from a stored flag.
TEST_P(Catalogue, WiresCablesAndTheirListFlags)
{
    WireRecord wire;
    ASSERT_TRUE(ReadWire("1", "1", wire));
    EXPECT_EQ(wire.ltype, QStringLiteral("CONTINUOUS"));
    EXPECT_EQ(wire.lista, QStringLiteral("S"));
    EXPECT_FALSE(ReadWire("9903", "1", wire));
    EXPECT_EQ(WireListFlag("2", "1"), QStringLiteral("N"));
    EXPECT_EQ(WireListFlag("9903", "1"), QString());

    CableRecord cable;
    ASSERT_TRUE(ReadCable("2", "1", cable));
    EXPECT_EQ(cable.tipo, QStringLiteral("PP"));
    EXPECT_EQ(cable.lista, QStringLiteral("N"));
    EXPECT_FALSE(ReadCable("9904", "1", cable));
    EXPECT_EQ(CableListFlag("1", "1"), QStringLiteral("S"));
}

// Links come back as "key#quantity" strings, and a null quantity leaves nothing after the '#'; an
// unknown key succeeds with an empty list instead of failing.
TEST_P(Catalogue, LinksWithQuantitiesAndNullQuantity)
{
    QStringList links;
    ASSERT_TRUE(ReadLinks("101", links));
    EXPECT_EQ(links, (QStringList{"201#2", "202#"}));
    QStringList none;
    EXPECT_TRUE(ReadLinks("9901", none));
    EXPECT_TRUE(none.isEmpty());
}

TEST_P(Catalogue, UserTablesRowsAndTypeManufacturerEntries)
{
    FieldList row;
    // User rows come as name/value pairs in column order: for 202 there are five, the first being
    // the key column and the fourth the manufacturer.
    ASSERT_TRUE(ReadUserRow("202", row));
    ASSERT_EQ(row.size(), 5);
    EXPECT_EQ(row.at(0), (QPair<QString, QString>{"USER_KEY", "202"}));
    EXPECT_EQ(row.at(3), (QPair<QString, QString>{"FABRICANTE", "Voltara"}));
    EXPECT_FALSE(ReadUserRow("9902", row));
    EXPECT_TRUE(ReadWireUserRow("1", row));
    EXPECT_TRUE(ReadCableUserRow("1", row));
    // A table name that carries a second statement is refused rather than run, so the read returns
    // false.
    EXPECT_FALSE(ReadRowByKey("BDUSER; DROP TABLE BDVX", "USER_KEY", "1", row));

    // Each entry joins a type letter and a manufacturer with a form-feed character, code 12.
    const QChar feed(0x000C);
    EXPECT_EQ(UserEntries("101"), (QStringList{QStringLiteral("A") + feed + "Fabril", QStringLiteral("B") + feed + "Eletrotec"}));
    EXPECT_EQ(WireUserEntries("2"), (QStringList{QStringLiteral("A") + feed + "Condufios"}));
    EXPECT_TRUE(UserEntries("9902").isEmpty());
}

TEST_P(Catalogue, MenusInTheCatalogueLanguageWithFallback)
{
    // The language is set before the reader exists; MenuDescription has no fallback, so wire 2,
    // whose text exists only in another language, gives an empty string, while the AnyLanguage
    // variant takes whichever language holds text.
    SetLibLang("1");
    CMenuReader reader;
    EXPECT_EQ(reader.MenuDescription("105"), QStringLiteral("Motor trifásico"));
    EXPECT_EQ(reader.WireMenuDescription("2"), QString());
    EXPECT_EQ(reader.WireMenuDescriptionAnyLanguage("2"), QStringLiteral("Power wire 2.5 mm²"));
    EXPECT_EQ(reader.WireMenuDescriptionAnyLanguage("1"), QStringLiteral("Fio de comando 1,5 mm²"));
    EXPECT_EQ(reader.WireMenuDescriptionAnyLanguage("9903"), QString());
    // List texts put the two keys as "first/second" in parentheses after the description, and with
    // no description only "first/second" is returned.
    EXPECT_EQ(reader.CableListText("2", "1"), QStringLiteral("Cabo PP 4x2,5 mm² (2/1)"));
    EXPECT_EQ(reader.WireListText("9903", "1"), QStringLiteral("9903/1"));

    SetLibLang("2");   // the reader keeps the language it read first
    EXPECT_EQ(reader.CableMenuDescription("1"), QStringLiteral("Cabo PP 3x1,5 mm²"));
    // A new reader takes language 2 and so gets the English text, unlike the reader above.
    EXPECT_EQ(CMenuReader().CableMenuDescription("1"), QStringLiteral("PP cable 3x1.5 mm²"));
}

TEST_P(Catalogue, LanguagesAndQueryTable)
{
    // Three languages come back as key/name pairs in order, the second one with key 2.
    const QList<QPair<QString, QString>> languages = Languages();
    ASSERT_EQ(languages.size(), 3);
    EXPECT_EQ(languages.at(1), (QPair<QString, QString>{"2", "English"}));

    QList<QStringList> rows;
    // Statements other than SELECT are refused, so QueryTable returns false.
    EXPECT_FALSE(QueryTable("DELETE FROM BDVX", rows));
    EXPECT_FALSE(QueryTable("select * from BDVX", rows));   // only texts beginning "SELECT"
    ASSERT_TRUE(QueryTable("SELECT VX_KEY, VX_DWG FROM BDVX WHERE VX_KEY = '104'", rows));
    EXPECT_EQ(rows, (QList<QStringList>{{"104", "BORNE_PASSANTE"}}));
}

TEST_P(Catalogue, StandardsEditing)
{
    // The demo holds standards 1 and 2, so the next key is 3, and after 3 is deleted it is 3 again
    // rather than 4.
    EXPECT_EQ(NextStandardKey(), QStringLiteral("3"));
    // The apostrophe in the description must reach the table unchanged; an empty description is
    // refused.
    ASSERT_TRUE(InsertStandard("3", "Norma d'água"));
    EXPECT_FALSE(InsertStandard("4", ""));
    QList<QPair<QString, QString>> standards;
    ASSERT_TRUE(Standards(standards));
    ASSERT_EQ(standards.size(), 3);
    EXPECT_EQ(standards.at(2), (QPair<QString, QString>{"3", "Norma d'água"}));
    ASSERT_TRUE(UpdateStandard("3", "It's new"));
    EXPECT_EQ(db().QueryString("select NORM_DESCR from BDNORMAS where NORM_KEY = '3'"), QStringLiteral("It's new"));
    ASSERT_TRUE(DeleteStandard("3"));
    EXPECT_EQ(NextStandardKey(), QStringLiteral("3"));
    // None of these calls may open an SQL error box.
    EXPECT_EQ(sqlErrorsShown(), 0);
}

TEST_P(Catalogue, GroupsOfTheShippedDatabaseAreMigratedOnFirstUse)
{
    // Names are read per group and language number; an unknown group gives a null string, and the
    // first use must migrate the shipped data without any error box.
    EXPECT_EQ(GroupName(1, 1), QStringLiteral("Potencia"));
    EXPECT_EQ(GroupName(1, 2), QStringLiteral("Power"));
    EXPECT_EQ(GroupName(3, 1), QStringLiteral("Bornes"));
    EXPECT_EQ(GroupName(9, 1), QString());
    // On failure the collected box texts are printed to point at the failing statement.
    EXPECT_EQ(sqlErrorsShown(), 0) << shown.join('\n').toStdString();
}

// Keys from drawings and user texts that try to change the statement.
TEST_P(Catalogue, HostileKeysNeitherFailNorAlterStatements)
{
    // Quotes, comment markers, statement separators and a UNION, each of which would change the
    // SQL if pasted into the statement text.
    const QStringList hostile = {"'", "''", "101'", "101' --", "--", ";", "101'; DROP TABLE BDVX; --", "' OR '1'='1",
                                 "1' OR '1'='1", "\\'", "x' UNION SELECT NORM_KEY, NORM_DESCR FROM BDNORMAS --"};
    // Row count taken before the loop and compared after it, showing no statement removed
    // components.
    const int components = db().QueryInt("select count(*) from BDVX");
    CMenuReader reader;
    for (const QString& key : hostile) {
        SCOPED_TRACE(key.toStdString());
        ComponentRecord component;
        EXPECT_FALSE(ReadComponent(key, "1", component));
        EXPECT_FALSE(ReadComponent("101", key, component));
        WireRecord wire;
        EXPECT_FALSE(ReadWire(key, key, wire));
        CableRecord cable;
        EXPECT_FALSE(ReadCable(key, "1", cable));
        EXPECT_EQ(WireListFlag(key, "1"), QString());
        EXPECT_EQ(CableListFlag("1", key), QString());
        QStringList links;
        // ReadLinks reports success with an empty list for unmatched keys, unlike the record
        // readers above.
        EXPECT_TRUE(ReadLinks(key, links));
        EXPECT_TRUE(links.isEmpty());
        FieldList row;
        EXPECT_FALSE(ReadUserRow(key, row));
        EXPECT_TRUE(UserEntries(key).isEmpty());
        EXPECT_EQ(reader.MenuDescription(key), QString());
        EXPECT_EQ(reader.WireMenuDescriptionAnyLanguage(key), QString());

        if (isPostgres() && key.size() > 6)
            continue;   // the server holds NORM_KEY to its declared six characters
        // Each hostile key is also stored as a standard key and description, read back through
        // bound parameters, updated and deleted, which leaves only the two demo standards.
        ASSERT_TRUE(InsertStandard(key, key));
        EXPECT_EQ(db().QueryColumn("select NORM_DESCR from BDNORMAS where NORM_KEY = ?", {key}), QStringList{key});
        ASSERT_TRUE(UpdateStandard(key, key + key));
        EXPECT_EQ(db().QueryString("select NORM_DESCR from BDNORMAS where NORM_KEY = ?", {key}), key + key);
        ASSERT_TRUE(DeleteStandard(key));
        EXPECT_EQ(db().QueryInt("select count(*) from BDNORMAS"), 2);
    }
    EXPECT_EQ(db().QueryInt("select count(*) from BDVX"), components);
    EXPECT_EQ(sqlErrorsShown(), 0) << shown.join('\n').toStdString();
}

// Creates the instances of these parameterised tests through the fixture's macro.
VX_INSTANTIATE_DB_KINDS(Catalogue);
