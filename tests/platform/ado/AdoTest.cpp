/*
 * Exercises an ADO-style API whose connection, given a provider string naming an .MDB path, opens
 * that file as an SQLite database. Each fixture test first builds the file through Qt's SQLite
 * driver under its own connection name. It then drops that name and opens the ado::Connection on
 * the same path. Recordset, Command and Catalog all work through that connection, and failures
 * arrive as ado::ComError carrying a code, a description and the source driver name. The later
 * tests check that kept statements follow schema changes and that bound values of each type are
 * read back as stored.
 */
#include "platform/ado/Catalog.h"
#include "platform/ado/ComError.h"
#include "platform/ado/Command.h"
#include "platform/ado/Recordset.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds the provider string the ado layer expects, with path as its data source.
QString accessString(const QString& path)
{
    return QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=") + path + QStringLiteral(";Persist Security Info=False");
}

class Ado : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.path() + QStringLiteral("/T.MDB");
        {
            // The scope ends the query and the database object before removeDatabase. Qt expects
            // no live handle to a connection name when that name is removed.
            QSqlDatabase create = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("create"));
            create.setDatabaseName(path);
            ASSERT_TRUE(create.open());
            QSqlQuery query(create);
            // There are two rows. The second has a null N, and its key 7 is compared against the
            // padded key 0099 in the val tests. The index BDT_K is checked again after ALTER
            // COLUMN.
            ASSERT_TRUE(query.exec("CREATE TABLE BDT (K varchar(6), D CHAR(40), F BIT, N INTEGER)"));
            ASSERT_TRUE(query.exec("INSERT INTO BDT VALUES ('0099', 'first', 1, 3), ('7', 'second', 0, NULL)"));
            ASSERT_TRUE(query.exec("CREATE INDEX BDT_K ON BDT (K)"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("create"));
        connection.Open(accessString(path), QString(), QString());
    }

    // Returns the first column of the first row, or a null QVariant when the statement yields no
    // rows.
    QVariant single(const QString& sql)
    {
        ado::Recordset recordset;
        recordset.Open(sql, connection);
        return recordset.IsEOF() ? QVariant() : recordset.FieldValue(0);
    }

    QTemporaryDir folder;
    QString path;
    ado::Connection connection;
};

}  // namespace

TEST_F(Ado, RecordsetWalksRowsAndClosesForStatementsWithoutRows)
{
    ado::Recordset recordset;
    recordset.Open("SELECT K, D, F, N FROM BDT ORDER BY D", connection);
    ASSERT_EQ(recordset.State(), ado::adStateOpen);
    EXPECT_EQ(recordset.RecordCount(), 2);
    EXPECT_EQ(recordset.FieldName(1), QStringLiteral("D"));
    EXPECT_EQ(recordset.FieldValue(0).toString(), QStringLiteral("0099"));
    // The BIT column comes back as a Bool, not as an integer.
    EXPECT_EQ(recordset.FieldValue(2).type(), QVariant::Bool);
    EXPECT_TRUE(recordset.FieldValue(2).toBool());
    recordset.MoveNext();
    EXPECT_FALSE(recordset.FieldValue(2).toBool());
    EXPECT_TRUE(recordset.FieldValue(3).isNull());
    recordset.MoveNext();
    EXPECT_TRUE(recordset.IsEOF());
    // Once at EOF, both reading a field and moving on throw.
    EXPECT_THROW(recordset.FieldValue(0), ado::ComError);
    EXPECT_THROW(recordset.MoveNext(), ado::ComError);

    ado::Recordset update;
    // A statement without rows leaves the recordset closed, so Update on it throws.
    update.Open("UPDATE BDT SET D = D", connection);
    EXPECT_EQ(update.State(), ado::adStateClosed);
    EXPECT_THROW(update.Update(), ado::ComError);
}

TEST_F(Ado, FailingStatementRaisesErrorWithDescriptionAndSource)
{
    ado::Recordset recordset;
    try {
        recordset.Open("SELECT * FROM NOPE", connection);
        FAIL() << "no error raised";
    } catch (const ado::ComError& error) {
        // An error in the SQL maps to DB_E_ERRORSINCOMMAND. The SQLite message becomes the
        // description and the Qt driver name becomes the source.
        EXPECT_EQ(error.Error(), ado::DB_E_ERRORSINCOMMAND);
        EXPECT_TRUE(error.Description().contains("no such table"));
        EXPECT_EQ(error.Source(), QStringLiteral("QSQLITE"));
    }
}

TEST_F(Ado, ValReadsLeadingNumbersAsAccessDoes)
{
    // val reads digits from the start and skips spaces between them, so ' 12 34' gives 1234. It
    // stops at the first other character, so '7x' gives 7. Text with no number gives 0, and NULL
    // stays NULL.
    const QList<QPair<QString, QVariant>> cases = {
        {"'0099'", 99}, {"' 12 34'", 1234}, {"'abc'", 0}, {"'7x'", 7}, {"'-3.5'", -3.5}, {"''", 0}, {"NULL", QVariant()}};
    for (const auto& [argument, expected] : cases) {
        const QVariant value = single(QStringLiteral("SELECT val(%1)").arg(argument));
        EXPECT_EQ(value.isNull(), expected.isNull()) << argument.toStdString();
        if (!expected.isNull()) {
            EXPECT_DOUBLE_EQ(value.toDouble(), expected.toDouble()) << argument.toStdString();
        }
    }
    // The keys read as 99 and 7, so the maximum plus one is 100.
    EXPECT_EQ(single("SELECT max(val(K))+1 FROM BDT").toString(), QStringLiteral("100"));
}

TEST_F(Ado, CatalogGivesTablesColumnsAndDeclaredSizes)
{
    ado::Catalog catalog;
    // Without an active connection the catalog cannot list tables and throws.
    EXPECT_THROW(catalog.Tables(), ado::ComError);
    catalog.SetActiveConnection(&connection);
    EXPECT_EQ(catalog.Tables(), QStringList{"BDT"});
    // The table is found by a name in another case. Declared sizes are 6 from varchar(6) and 40
    // from CHAR(40), and INTEGER gives 0.
    const QList<ado::CatalogColumn> columns = catalog.Columns("bdt");
    ASSERT_EQ(columns.size(), 4);
    EXPECT_EQ(columns.at(0).definedSize, 6);
    EXPECT_EQ(columns.at(1).definedSize, 40);
    EXPECT_EQ(columns.at(3).definedSize, 0);
}

TEST_F(Ado, AlterColumnRebuildsTableWithRowsAndIndexes)
{
    ado::Recordset alter;
    // SQLite has no ALTER COLUMN, so the table is rebuilt. The checks below show that the new
    // size, both rows and the BDT_K index all survive.
    alter.Open("ALTER TABLE bdt ALTER COLUMN D char(255) NULL", connection);
    ado::Catalog catalog;
    catalog.SetActiveConnection(&connection);
    EXPECT_EQ(catalog.Tables(), QStringList{"BDT"});
    EXPECT_EQ(catalog.Columns("BDT").at(1).definedSize, 255);
    EXPECT_EQ(single("SELECT group_concat(D) FROM BDT").toString(), QStringLiteral("first,second"));
    EXPECT_EQ(single("SELECT count(*) FROM sqlite_master WHERE name = 'BDT_K'").toInt(), 1);
    // An unknown column or an unknown table makes the rebuild throw.
    EXPECT_THROW(alter.Open("ALTER TABLE BDT ALTER COLUMN NOPE char(5)", connection), ado::ComError);
    EXPECT_THROW(alter.Open("ALTER TABLE NOPE ALTER COLUMN D char(5)", connection), ado::ComError);
}

TEST_F(Ado, CommandBindsParametersInOrder)
{
    ado::Command command;
    command.SetCommandText("SELECT D FROM BDT WHERE K = ? AND D <> ?");
    const ado::Parameter key = ado::Command::CreateParameter("?", ado::adVarChar, ado::adParamInput, 24, "0099");
    EXPECT_EQ(key.size, 24);
    command.AppendParameter(key);
    // The second value holds quotes but is bound as plain text, so it only rules out rows whose D
    // equals it exactly. Only the 0099 row remains.
    command.AppendParameter(ado::Command::CreateParameter("?", ado::adVarChar, ado::adParamInput, 24, "' OR '1'='1"));
    // Execute throws until a connection is set.
    EXPECT_THROW(command.Execute(), ado::ComError);   // no connection yet
    command.SetActiveConnection(&connection);
    auto recordset = command.Execute(command.CommandType());
    ASSERT_EQ(recordset->RecordCount(), 1);
    EXPECT_EQ(recordset->FieldValue(0).toString(), QStringLiteral("first"));
}

TEST(AdoOpen, RefusesFilesThatAreNotSqliteAndUnknownProviders)
{
    QTemporaryDir folder;
    const QString text = folder.path() + "/TEXT.MDB";
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists but is not an SQLite database, so opening it must fail.
    file.write("Standard Jet DB");
    file.close();
    ado::Connection connection;
    EXPECT_THROW(connection.Open(accessString(text), {}, {}), ado::ComError);
    EXPECT_THROW(connection.Open(accessString(folder.path() + "/MISSING.MDB"), {}, {}), ado::ComError);
    // Opening a missing file fails and must not create it.
    EXPECT_FALSE(QFile::exists(folder.path() + "/MISSING.MDB"));
    EXPECT_THROW(connection.Open("Provider=Nobody;Data Source=x", {}, {}), ado::ComError);
    EXPECT_EQ(connection.State(), ado::adStateClosed);
}

TEST(AdoOpen, SqlServerStringGoesToOdbcAndFailsCleanlyWithoutServer)
{
    ado::Connection connection;
    try {
        // A server-style provider string is sent to Qt's ODBC driver. Connecting to port 1 fails,
        // and the error text must not echo the password.
        connection.Open("Provider=SQLOLEDB.1;Persist Security Info=True;User ID=sa;Initial Catalog=PROJ;Data Source=127.0.0.1,1",
                        "sa", "pw");
        FAIL() << "opened without a server";
    } catch (const ado::ComError& error) {
        EXPECT_EQ(error.Source(), QStringLiteral("QODBC"));
        EXPECT_FALSE(error.Description().contains("pw"));
    }
    EXPECT_EQ(connection.State(), ado::adStateClosed);
}

TEST(AdoError, MessagesForCodesWithoutSystemText)
{
    // These codes have no system message text. One gets an IDispatch-style message and the others
    // get "Unknown error" with the code in hex.
    EXPECT_EQ(ado::ComError(static_cast<ado::HRESULT>(0x80040E14u), {}, {}).ErrorMessage(), QStringLiteral("IDispatch error #3092"));
    EXPECT_EQ(ado::ComError(static_cast<ado::HRESULT>(0x80040200u), {}, {}).ErrorMessage(), QStringLiteral("Unknown error 0x80040200"));
    EXPECT_EQ(ado::ComError(static_cast<ado::HRESULT>(0x89C50116u), {}, {}).ErrorMessage(), QStringLiteral("Unknown error 0x89C50116"));
}

// Statements are kept prepared between runs: a later schema change, made through
// this connection or another one, must show in the next run of the same text,
// and a kept statement must not keep its table from being dropped.
TEST_F(Ado, RepeatedStatementFollowsSchemaChanges)
{
    const QString everything = QStringLiteral("SELECT * FROM BDT WHERE K = '7'");
    ado::Recordset before;
    before.Open(everything, connection);
    ASSERT_EQ(before.FieldCount(), 4);

    // Run executes a statement without returning a recordset.
    connection.Run(QStringLiteral("ALTER TABLE BDT ADD COLUMN E BIT"));
    connection.Run(QStringLiteral("UPDATE BDT SET E = 1"));
    ado::Recordset widened;
    widened.Open(everything, connection);
    ASSERT_EQ(widened.FieldCount(), 5);
    EXPECT_EQ(widened.FieldName(4), QStringLiteral("E"));
    EXPECT_EQ(widened.FieldValue(4).type(), QVariant::Bool);

    {
        // The second connection has its own name and is closed by the scope before the name is
        // removed, as in SetUp.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery query(other);
        ASSERT_TRUE(query.exec("ALTER TABLE BDT ADD COLUMN G INTEGER DEFAULT 5"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    ado::Recordset changedElsewhere;
    changedElsewhere.Open(everything, connection);
    ASSERT_EQ(changedElsewhere.FieldCount(), 6);
    EXPECT_EQ(changedElsewhere.FieldName(5), QStringLiteral("G"));
    EXPECT_EQ(changedElsewhere.FieldValue(5).toInt(), 5);

    connection.Run(QStringLiteral("ALTER TABLE BDT ALTER COLUMN D varchar(80)"));
    // After the rebuild caused by ALTER COLUMN, the same data is still read through a new
    // statement.
    EXPECT_EQ(single(QStringLiteral("SELECT D FROM BDT WHERE K = '7'")).toString(), QStringLiteral("second"));
    // The table can be dropped even though a prepared statement on it is kept. Afterwards the kept
    // text fails to run.
    connection.Run(QStringLiteral("DROP TABLE BDT"));
    EXPECT_THROW(connection.Run(everything), ado::ComError);
}

TEST_F(Ado, BoundValuesOfEachKindReadBackAsStored)
{
    const QString insert = QStringLiteral("INSERT INTO BDT (K, D, F, N) VALUES (?, ?, ?, ?)");
    // Values are bound by position. The quoted key is stored as text and a null QString becomes
    // NULL. 5000000000 does not fit in 32 bits and is kept as a 64-bit integer.
    connection.Run(insert, {QStringLiteral("1'; --"), QString(), true, Q_INT64_C(5000000000)});
    connection.Run(insert, {QStringLiteral("2"), QStringLiteral("ç texto"), false, 2.5});
    ado::Recordset recordset;
    // Doubling the quote inside the SQL literal matches the key stored with one quote.
    recordset.Open(QStringLiteral("SELECT K, D, F, N FROM BDT WHERE K IN ('1''; --', '2') ORDER BY K"), connection);
    ASSERT_EQ(recordset.RecordCount(), 2);
    EXPECT_EQ(recordset.FieldValue(0).toString(), QStringLiteral("1'; --"));
    EXPECT_TRUE(recordset.FieldValue(1).isNull());
    EXPECT_TRUE(recordset.FieldValue(2).toBool());
    EXPECT_EQ(recordset.FieldValue(3).toLongLong(), Q_INT64_C(5000000000));
    recordset.MoveNext();
    EXPECT_EQ(recordset.FieldValue(1).toString(), QStringLiteral("ç texto"));
    EXPECT_FALSE(recordset.FieldValue(2).toBool());
    EXPECT_DOUBLE_EQ(recordset.FieldValue(3).toDouble(), 2.5);

    // Too few values for the placeholders throws, and so does more than one statement in a single
    // text.
    EXPECT_THROW(connection.Run(insert, {QStringLiteral("3")}), ado::ComError);
    EXPECT_THROW(connection.Run(QStringLiteral("SELECT 1; SELECT 2")), ado::ComError);
}
