// The module's side of the calling convention, driven through the host's
// interpreter as the add-in's scripts drive it.
#include <QStringList>
#include <gtest/gtest.h>

#include "platform/host/HostKernel.h"
#include "src/module/Convention.h"

namespace {

// Each test starts with a fresh host and exactly one open document. It records the live and
// bad-release counts of resbuf chains, so a test can check it left no chain behind, and TearDown
// can check that no chain was released twice.
class ConventionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::CreateHost();
        host::CloseAllDocuments();
        host::OpenDocument();
        // The counts are taken after the document opens, so later comparisons see only the chains
        // made by the test itself.
        liveBefore = resbufLiveCount();
        badBefore = resbufBadReleaseCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(resbufBadReleaseCount(), badBefore) << "a chain was released twice";
        host::CloseAllDocuments();
    }
    long liveBefore = 0;
    long badBefore = 0;
};

// Takes one text; anything else is invalid.
int upperHandler()
{
    HandlerArguments arguments;
    // Checking both the count and the type makes (upper), (upper 12) and (upper "abc" "d") all
    // invalid; only a single text is accepted.
    if (arguments.count() != 1 || !arguments.isType(0, RTSTR))
        return arguments.invalid("upper");
    return ReturnText(arguments.textAt(0).toUpper());
}

int stringArgHandler()
{
    QString text;
    // The text given to fail is printed, and the call's value is nil; StringArgumentHelpers
    // expects both.
    if (!GetStringArg(text))
        return HandlerArguments().fail("no text\n");
    return ReturnText("got " + text);
}

int twoStringsHandler()
{
    QString first, second;
    if (!GetTwoStringArgs(first, second))
        return HandlerArguments().invalid("two");
    // The order is reversed so the result shows which argument went where: (two "a" "b") gives
    // ("b" "a").
    return ReturnStringList({second, first});
}

int splitHandler()
{
    QString text;
    if (!GetStringArg(text))
        return HandlerArguments().invalid("split");
    // SkipEmptyParts drops the empty piece in "a,b,,c". For ",," nothing is left, and ResultLists
    // expects nil rather than ().
    return ReturnStringList(text.split(',', Qt::SkipEmptyParts));
}

int nestedHandler()
{
    // This builds ("a" (7 100000 1.5) T nil): beginList and endList bracket the nested list. The
    // expected output shows that 100000, beyond the range of a 16-bit short, comes back whole.
    ResultListBuilder list;
    list.addText("a");
    list.beginList();
    list.addInteger(7);
    list.addInteger(100000);
    list.addReal(1.5);
    list.endList();
    list.addT();
    list.addNil();
    return list.returnResult();
}

TEST_F(ConventionTest, HandlerWithoutArgumentsReportsInvalidArguments)
{
    host::DefineFunction(u"upper", upperHandler);
    const host::Evaluation call = host::Evaluate("(upper)");
    EXPECT_TRUE(call.output.contains("*Error*: Invalid Arguments for upper\n")) << call.output.toStdString();
    EXPECT_EQ(call.value, "nil");
    // 12 is not a text, and two texts are one argument too many; both calls give nil.
    EXPECT_EQ(host::Evaluate("(upper 12)").value, "nil");
    EXPECT_EQ(host::Evaluate("(upper \"abc\" \"d\")").value, "nil");
    EXPECT_EQ(host::Evaluate("(upper \"abc\")").value, "\"ABC\"");
    EXPECT_EQ(resbufLiveCount(), liveBefore);
}

TEST_F(ConventionTest, StringArgumentHelpers)
{
    host::DefineFunction(u"onetext", stringArgHandler);
    host::DefineFunction(u"two", twoStringsHandler);
    // GetStringArg reads the first argument and leaves the extra 3 alone, so the call still
    // succeeds.
    EXPECT_EQ(host::Evaluate("(onetext \"x\" 3)").value, "\"got x\"");
    const host::Evaluation bad = host::Evaluate("(onetext 3)");
    EXPECT_EQ(bad.value, "nil");
    EXPECT_TRUE(bad.output.contains("no text\n"));
    EXPECT_EQ(host::Evaluate("(two \"a\" \"b\")").value, "(\"b\" \"a\")");
    // GetTwoStringArgs fails when the second argument is missing or is not a text.
    EXPECT_EQ(host::Evaluate("(two \"a\")").value, "nil");
    EXPECT_EQ(host::Evaluate("(two \"a\" 2)").value, "nil");
    EXPECT_EQ(resbufLiveCount(), liveBefore);
}

TEST_F(ConventionTest, ArgStringAtWalksTheChain)
{
    // A three-element chain is built by hand: a text, a short and a text, so ArgStringAt can be
    // checked against a non-text element in the middle.
    resbuf* chain = acutNewRb(RTSTR);
    chain->resval.rstring = acutNewString(u"first");
    chain->next = acutNewRb(RTSHORT);
    chain->next->next = acutNewRb(RTSTR);
    chain->next->next->resval.rstring = acutNewString(u"third");
    // A negative index gives the first element, just as index 0 does.
    EXPECT_EQ(ArgStringAt(chain, -1), "first");
    EXPECT_EQ(ArgStringAt(chain, 0), "first");
    // A non-text element, an index past the end and a null chain all give an empty string.
    EXPECT_EQ(ArgStringAt(chain, 1), "");   // not a text
    EXPECT_EQ(ArgStringAt(chain, 2), "third");
    EXPECT_EQ(ArgStringAt(chain, 3), "");
    EXPECT_EQ(ArgStringAt(nullptr, 0), "");
    // Only the head is released; a second release of any node would show up in TearDown's
    // bad-release count.
    acutRelRb(chain);
}

TEST_F(ConventionTest, ResultLists)
{
    host::DefineFunction(u"split", splitHandler);
    host::DefineFunction(u"nested", nestedHandler);
    EXPECT_EQ(host::Evaluate("(split \"a,b,,c\")").value, "(\"a\" \"b\" \"c\")");
    // An empty result list reaches the interpreter as nil.
    EXPECT_EQ(host::Evaluate("(split \",,\")").value, "nil");   // nil, not an empty list
    EXPECT_EQ(host::Evaluate("(nested)").value, "(\"a\" (7 100000 1.5) T nil)");
    EXPECT_EQ(resbufLiveCount(), liveBefore);
}

TEST_F(ConventionTest, InterpreterCallsConvertTheirResults)
{
    ASSERT_TRUE(host::Evaluate("(defun rnil () nil) (defun rneg () -1) (defun rbig () 70000) (defun rnum () 3)"
                               "(defun rtxt () \"t\") (defun cat2 (a b) (strcat a b)) (defun boom () (car 1 2 3))").ok());
    // nil is false and any other value is true; a function that errors and an undefined function
    // also give false.
    EXPECT_FALSE(InvokeFunctionBool("rnil"));
    EXPECT_TRUE(InvokeFunctionBool("rnum"));
    EXPECT_TRUE(InvokeFunctionBool("rtxt"));
    // Integer results keep negative values and values beyond 16 bits; a text or nil result gives
    // 0.
    EXPECT_EQ(InvokeFunctionInt("rneg"), -1);
    EXPECT_EQ(InvokeFunctionInt("rbig"), 70000);
    EXPECT_EQ(InvokeFunctionInt("rtxt"), 0);
    EXPECT_EQ(InvokeFunctionInt("rnil"), 0);
    EXPECT_EQ(InvokeFunctionString("cat2", {"x", "y"}), "xy");
    // A numeric result converts to an empty string, not to its digits.
    EXPECT_EQ(InvokeFunctionString("rnum"), "");
    InvokeFunctionVoid("rtxt");
    EXPECT_FALSE(InvokeFunctionBool("boom"));
    EXPECT_FALSE(InvokeFunctionBool("undefinedFunction"));

    // The raw result chain belongs to the caller and must be released, or the live count check
    // that follows fails.
    resbuf* raw = InvokeFunction("cat2", {"a", "b"});
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->restype, RTSTR);
    acutRelRb(raw);
    EXPECT_EQ(resbufLiveCount(), liveBefore);
}

TEST_F(ConventionTest, EvaluateExpressionRunsTheTextInsideProgn)
{
    // Two forms in one text both run because the wrapper puts them inside a single progn.
    EXPECT_TRUE(EvaluateExpression("(setq ev1 1) (setq ev2 (+ ev1 1))"));
    EXPECT_EQ(host::VariableText("ev2"), "2");
    // The wrapper closes the form itself: an unbalanced tail would be an error there.
    EXPECT_TRUE(EvaluateExpression("(setq ev3 \"x\")"));
    EXPECT_EQ(host::VariableText("ev3"), "\"x\"");
}

TEST_F(ConventionTest, InterpreterVariables)
{
    // An unset variable gives the default, but a set variable that is not a text gives an empty
    // string.
    EXPECT_EQ(GetVariableText("*VX_UNSET*", "LOCAL_*"), "LOCAL_*");
    host::SetVariable("*VX_TEXT*", QString("C:\\rede\\"));
    host::SetVariable("*VX_NUMBER*", 4);
    host::SetVariable("*VX_NIL*", false);
    EXPECT_EQ(GetVariableText("*VX_TEXT*", "d"), "C:\\rede\\");
    EXPECT_EQ(GetVariableText("*VX_NUMBER*", "d"), "");
    // An unset variable and nil give false, and any other value gives true; the document argument
    // is optional.
    EXPECT_FALSE(GetVariableFlag("*VX_UNSET*"));
    EXPECT_FALSE(GetVariableFlag("*VX_NIL*"));
    EXPECT_TRUE(GetVariableFlag("*VX_NUMBER*"));
    EXPECT_TRUE(GetVariableFlag("*VX_TEXT*", ACTIVE_DOCUMENT()));
    SetVariableText("PBLULTIMOINDICE", QString::fromUtf8("ação"));
    // The value is stored as text, so the interpreter prints it quoted with its accents intact.
    EXPECT_EQ(host::VariableText("PBLULTIMOINDICE"), QString::fromUtf8("\"ação\""));
    EXPECT_EQ(resbufLiveCount(), liveBefore);
}

// No fixture here: with every document closed, each helper returns its empty value.
// EvaluateExpression still reports true, and GetStringArg fails without touching its output.
TEST(ConventionWithoutDocumentTest, EveryCallYieldsItsEmptyResult)
{
    host::CreateHost();
    host::CloseAllDocuments();
    ASSERT_EQ(ACTIVE_DOCUMENT(), nullptr);
    EXPECT_EQ(CurrentDatabase(), nullptr);
    EXPECT_EQ(InvokeFunction("f"), nullptr);
    EXPECT_EQ(InvokeFunctionInt("f"), 0);
    EXPECT_FALSE(InvokeFunctionBool("f"));
    EXPECT_EQ(InvokeFunctionString("f"), "");
    EXPECT_TRUE(EvaluateExpression("(f)"));
    EXPECT_EQ(GetVariableText("X", "default"), "default");
    QString text = "unchanged";
    EXPECT_FALSE(GetStringArg(text));
    EXPECT_EQ(text, "unchanged");
}

}  // namespace
