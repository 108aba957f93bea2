// vxGeraListasOrcamento through the host: the three interpreter variables, their
// layout, and the link query on the project database.
#include "platform/host/HostKernel.h"
#include "src/module/Handlers.h"
#include "tests/db/DbFixture.h"
#include "tests/lists/BudgetDrawing.h"

#include <gtest/gtest.h>

namespace {

using namespace lists_test;

// Loads the demo project database plus the links from links.sql and opens a host document. Before
// each run, LSTINSERIDOS and LSTNAOINSERIDOS are preset to "antes", so a test can tell whether the
// run wrote them.
class GeraListasOrcamentoTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        // ASSERT in SetUp stops the test if either database script fails to build.
        ASSERT_TRUE(buildDemo());
        ASSERT_TRUE(build(QStringLiteral(VX_SOURCE_DIR "/tests/lists/links.sql")));
        host::CreateHost();
        host::CloseAllDocuments();
        m_document = host::OpenDocument();
        host::DefineFunction(u"vxGeraListasOrcamento", vxfn::vxGeraListasOrcamento);
        host::SetVariable(QStringLiteral("LSTINSERIDOS"), QStringLiteral("antes"));
        host::SetVariable(QStringLiteral("LSTNAOINSERIDOS"), QStringLiteral("antes"));
        // Drains earlier command-line output, so run's check for silence sees only the function's
        // own output.
        host::TakeCommandLineOutput();
    }
    void TearDown() override
    {
        host::CloseAllDocuments();
        DbFixture::TearDown();
    }

    // A new BudgetDrawing on each call; it holds only a reference to the document's database, so
    // the objects it places go straight into the drawing.
    BudgetDrawing drawing() { return BudgetDrawing(*m_document->database()); }

    void run()
    {
        const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxGeraListasOrcamento)"));
        EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
        EXPECT_TRUE(evaluation.output.isEmpty()) << evaluation.output.toStdString();
    }

    // VariableText gives the printed form of the variable, so a text value reads with its quotes,
    // as in "\"antes\"".
    static std::string variable(const char* name) { return host::VariableText(QString::fromLatin1(name)).toStdString(); }

    CFxDocument* m_document = nullptr;
};

// With no items, only PBLULTIMOINDICE is set, to 0; both lists keep their preset value.
TEST_F(GeraListasOrcamentoTest, EmptyDrawingSetsTheIndexAndLeavesTheLists)
{
    run();
    EXPECT_EQ(variable("PBLULTIMOINDICE"), "0");
    EXPECT_EQ(variable("LSTINSERIDOS"), "\"antes\"");
    EXPECT_EQ(variable("LSTNAOINSERIDOS"), "\"antes\"");
}

// Each record reads (index key count handle kind). 201 carries count 2 and an empty handle, and is
// listed before its item 101. 202 is left out, and the whole list is wrapped in one more list.
TEST_F(GeraListasOrcamentoTest, ListsHoldOneListOfRecordsWithAccessoriesBeforeTheirItem)
{
    // 101 links 201 (2) and 202 (no quantity); only 201 is also a not-inserted item.
    const QString relay = drawing().place(QStringLiteral("K-REL"), {identity("101"), budget("101", 2)});
    drawing().virtualEntry(QStringLiteral("V1"), {identity("201"), budget("201", 9)});

    run();
    EXPECT_EQ(variable("PBLULTIMOINDICE"), "1");
    EXPECT_EQ(variable("LSTINSERIDOS"),
              QStringLiteral("(((2 \"201\" 2 \"\" \"ACESSORIO\") (2 \"101\" 1 \"%1\" \"COMPONENTE\")))").arg(relay).toStdString());
    // The two linked units of 201 cover the one not inserted, so that list stays as it was.
    EXPECT_EQ(variable("LSTNAOINSERIDOS"), "\"antes\"");
}

// The not-inserted list shows the entry with its own handle and no accessory records, and the
// inserted list is left alone.
TEST_F(GeraListasOrcamentoTest, NotInsertedItemsAreListedWithoutTheirAccessories)
{
    const QString entry = drawing().virtualEntry(QStringLiteral("V1"), {identity("105"), budget("105", 6)});
    run();
    EXPECT_EQ(variable("LSTNAOINSERIDOS"), QStringLiteral("(((6 \"105\" 1 \"%1\" \"COMPONENTE\")))").arg(entry).toStdString());
    EXPECT_EQ(variable("LSTINSERIDOS"), "\"antes\"");
    EXPECT_EQ(variable("PBLULTIMOINDICE"), "1");
}

// 40000 lies above 32767, the largest signed 16-bit value, and must still reach the list
// unchanged.
TEST_F(GeraListasOrcamentoTest, CountsBeyondSixteenBitsAreNotWrapped)
{
    const QString placed = drawing().place(QStringLiteral("ACESS"), {placedAccessory("299", "1", "40000")});
    run();
    EXPECT_EQ(variable("LSTINSERIDOS"),
              QStringLiteral("(((1 \"299\" 40000 \"%1\" \"ACESSORIO\")))").arg(placed).toStdString());
}

// Both keys hold a quote. The statement must double it, as in 'O''Neil', so the second key finds
// no link and only O'Neil's link to 205 (3 units) is listed.
TEST_F(GeraListasOrcamentoTest, KeyHoldingAQuoteIsLookedUpAsItIs)
{
    // Read into the statement unchanged, the second key would match every link.
    const QString named = drawing().place(QStringLiteral("A"), {identity("O'Neil"), budget("O'Neil", 1)});
    const QString injected = drawing().place(QStringLiteral("B"), {identity("x' OR '1'='1"), budget("x' OR '1'='1", 2)});
    drawing().virtualEntry(QStringLiteral("V1"), {identity("205"), budget("205", 9)});
    // Taken before the run, so the list fills with the statements the run executes.
    QStringList& statements = traceStatements();

    run();
    EXPECT_TRUE(statements.contains(QStringLiteral("select VL_KEY_B, VL_QTDE from BDVINCL where VL_KEY_A = 'O''Neil'")))
        << statements.join('\n').toStdString();
    const QString inserted = host::VariableText(QStringLiteral("LSTINSERIDOS"));
    EXPECT_TRUE(inserted.contains(QStringLiteral("(1 \"205\" 3 \"\" \"ACESSORIO\") (1 \"O'Neil\" 1 \"%1\" \"COMPONENTE\")").arg(named)))
        << inserted.toStdString();
    EXPECT_TRUE(inserted.contains(QStringLiteral("(2 \"x' OR '1'='1\" 1 \"%1\" \"COMPONENTE\")").arg(injected)))
        << inserted.toStdString();
    EXPECT_EQ(inserted.count(QStringLiteral("ACESSORIO")), 1) << inserted.toStdString();
    // No message naming an SQL error may have been shown during the run.
    EXPECT_EQ(shown.filter(QStringLiteral("SQL ERROR")).size(), 0);
}

}  // namespace
