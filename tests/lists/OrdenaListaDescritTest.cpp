// ordena_lista_descrit through the host: the order of records by key kind, its
// stability, and that every node of the argument chain is released once.
#include "platform/host/HostKernel.h"
#include "src/module/Handlers.h"

#include <gtest/gtest.h>

namespace {

class OrdenaListaDescritTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::CreateHost();
        host::CloseAllDocuments();
        host::OpenDocument();
        host::DefineFunction(u"ordena_lista_descrit", vxfn::ordena_lista_descrit);
    }
    void TearDown() override { host::CloseAllDocuments(); }
};

TEST_F(OrdenaListaDescritTest, SortsRecordsByTheirFirstElement)
{
    struct Case {
        const char* call;
        const char* expected;
    };
    const Case cases[] = {
        {"'((\"b\" 1) (\"a\" 2) (\"b\" 0))", "((\"a\" 2) (\"b\" 1) (\"b\" 0))"},
        {"'((3 \"x\") (-1 \"y\") (2 \"z\"))", "((-1 \"y\") (2 \"z\") (3 \"x\"))"},
        {"'((2.5 \"a\") (0.5 \"b\") (1.5 \"c\"))", "((0.5 \"b\") (1.5 \"c\") (2.5 \"a\"))"},
        {"'((\"ab\" 1) (\"a\" 2) (\"\" 3))", "((\"\" 3) (\"a\" 2) (\"ab\" 1))"},
        // Code units, not letters: upper case before lower case, case kept apart.
        {"'((\"a\" 1) (\"B\" 2) (\"A\" 3))", "((\"A\" 3) (\"B\" 2) (\"a\" 1))"},
        // Across kinds: numbers by value, then texts, then any other key in input order.
        {"'((\"t\" 1) (nil 2) (2 3) (1.5 4) ((9) 5) (\"s\" 6) (70000 7))",
         "((1.5 4) (2 3) (70000 7) (\"s\" 6) (\"t\" 1) (nil 2) ((9) 5))"},
        // Nested sub-lists and atoms travel with their record.
        {"'((\"b\" (1 (2))) nil (\"a\" (3)))", "((\"a\" (3)) (\"b\" (1 (2))) nil)"},
        {"'((\"only\" 1))", "((\"only\" 1))"},
        {"'()", "nil"},
        {"'(1 2 3)", "nil"},
        {"\"text\"", "nil"},
        {"", "nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const long liveBefore = resbufLiveCount();
        const long badBefore = resbufBadReleaseCount();
        const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(ordena_lista_descrit %1)").arg(QLatin1String(c.call)));
        EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
        EXPECT_EQ(evaluation.value.toStdString(), c.expected);
        EXPECT_EQ(resbufLiveCount(), liveBefore);
        EXPECT_EQ(resbufBadReleaseCount(), badBefore);
    }
}

TEST_F(OrdenaListaDescritTest, AtomsBetweenRecordsStayWithThePrecedingRecord)
{
    const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(ordena_lista_descrit '(0 (\"b\" 1) 5 (\"a\" 2)))"));
    // The chain is relinked record after record, so the atom after "b" follows it.
    EXPECT_EQ(evaluation.value.toStdString(), "((\"a\" 2) (\"b\" 1) 5)");
}

}  // namespace
