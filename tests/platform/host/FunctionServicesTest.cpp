/*
 * Exercises the per-document function services a module relies on. Handlers registered with
 * host::DefineFunction get their arguments as resbuf chains, hand back results, call interpreter
 * functions, and read and set variables. Each handler here takes its argument chain, releases it
 * and then sets a result or none; recordTypes copies the argument type codes into g_types for the
 * test to compare. The fixture records the live resbuf count and the bad-release count after
 * setup, and teardown checks that both are unchanged, so every chain a test gets back must be
 * released once.
 */
#include "platform/host/HostCommands.h"
#include "platform/host/HostKernel.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Services of whichever document is active, looked up again on each call.
CFxFunctionServices* services() { return ACTIVE_DOCUMENT()->functionServices(); }

// Filled by recordTypes; tests seed it with {-1} first, so a handler that never ran leaves a
// mismatch.
std::vector<int> g_types;
int recordTypes()
{
    resbuf* args = services()->getArguments();
    g_types.clear();
    for (resbuf* rb = args; rb; rb = rb->next)
        g_types.push_back(rb->restype);
    // The handler releases its own argument chain; the fixture's live count would flag it
    // otherwise.
    services()->releaseChain(args);
    services()->returnNothing();
    return RTNORM;
}

// (result kind): hands back a result of the kind named by its integer argument.
int result()
{
    resbuf* args = services()->getArguments();
    // A missing or non-short argument becomes -1, which falls to the default and sets no result.
    const int kind = args && args->restype == RTSHORT ? args->resval.rint : -1;
    services()->releaseChain(args);
    CFxFunctionServices* fs = services();
    switch (kind) {
    case 0: fs->returnNil(); break;
    case 1: fs->returnT(); break;
    case 2: fs->returnInteger(100000); break;
    case 3: fs->returnText(u"texto \u00e7"); break;
    case 4: {
        resbuf* list = fs->newNode(RTSTR);
        // Builds "a" RTLB 2.5 RTLE: the bracket nodes wrap a nested list, so the value reads ("a"
        // (2.5)).
        list->resval.rstring = acutNewString(u"a");
        list->next = fs->newNode(RTLB);
        list->next->next = fs->newNode(RTREAL);
        list->next->next->resval.rreal = 2.5;
        list->next->next->next = fs->newNode(RTLE);
        fs->returnList(list);
        // The handler releases its list after handing it back; the fixture's counts check that
        // this is neither a leak nor a double release.
        fs->releaseChain(list);
        break;
    }
    default: fs->returnNothing(); break;
    }
    return RTNORM;
}

// (callback "fn" args...): invokes an interpreter function from inside a call.
int callback()
{
    CFxFunctionServices* fs = services();
    resbuf* call = fs->getArguments();
    resbuf* out = nullptr;
    // The first argument names the function and the rest are its arguments; a failed call or one
    // with no value gives nil.
    if (fs->invoke(call, &out) == RTNORM && out)
        fs->returnList(out);
    else
        fs->returnNil();
    // Both chains are released, out possibly still null.
    fs->releaseChain(out);
    fs->releaseChain(call);
    return RTNORM;
}

class FunctionServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::CreateHost();
        host::CloseAllDocuments();
        host::OpenDocument();
        // Defined after the document opens, so the functions exist in that document.
        host::DefineFunction(u"types", recordTypes);
        host::DefineFunction(u"result", result);
        host::DefineFunction(u"callback", callback);
        host::TakeCommandLineOutput();
        // Taken after setup, so nodes the host already holds are not counted as leaks.
        m_live = resbufLiveCount();
        m_bad = resbufBadReleaseCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(resbufLiveCount(), m_live) << "resbuf nodes leaked";
        EXPECT_EQ(resbufBadReleaseCount(), m_bad) << "resbuf nodes released twice";
        host::CloseAllDocuments();
    }
    long m_live = 0, m_bad = 0;
};

TEST_F(FunctionServices, ArgumentsArriveAsTypedChains)
{
    const struct {
        const char* call;
        std::vector<int> types;
    } cases[] = {
        {"(types)", {}},
        {"(types 32767 -32768 32768 -32769)", {RTSHORT, RTSHORT, RTLONG, RTLONG}},
        {"(types 2.5 \"s\" nil T)", {RTREAL, RTSTR, RTNIL, RTT}},
        {"(types '(1 (2 \"x\")) '(1 . 2))", {RTLB, RTSHORT, RTLB, RTSHORT, RTSTR, RTLE, RTLE, RTLB, RTSHORT, RTDOTE, RTSHORT, RTLE}},
    };
    // 32767 and -32768 fit a short while 32768 and -32769 arrive as RTLONG; each list level opens
    // with RTLB and closes with RTLE, and a dotted pair puts RTDOTE before its last item.
    for (const auto& c : cases) {
        // (types) with no arguments must turn the seed into an empty vector.
        g_types = {-1};
        EXPECT_EQ(host::Evaluate(c.call).errors, 0) << c.call;
        EXPECT_EQ(g_types, c.types) << c.call;
    }
}

TEST_F(FunctionServices, ResultsBecomeLispValues)
{
    const struct {
        const char* call;
        const char* value;
    } cases[] = {
        {"(result 0)", "nil"}, {"(result 1)", "T"}, {"(result 2)", "100000"},
        {"(result 3)", "\"texto \u00e7\""}, {"(result 4)", "(\"a\" (2.5))"}, {"(result 9)", ""},
        {"(list (result 9))", "(nil)"},
    };
    // Result 9 sets nothing, so the value text is empty, while inside list it reads as nil; the ç
    // checks that non-ASCII text comes back intact.
    for (const auto& c : cases)
        EXPECT_EQ(host::Evaluate(QString::fromUtf8(c.call)).value.toStdString(), c.value) << c.call;
    // A handler shows the interpreter the type EXRXSUBR.
    EXPECT_EQ(host::Evaluate("(type result)").value, "EXRXSUBR");
}

// A text with a NUL reaches a module whole, not cut at the NUL (a path cut there
// names another file), and comes back whole.
TEST_F(FunctionServices, TextsHoldingNulCrossWhole)
{
    host::Evaluate("(defun same (text) text)");
    // The text is 8 + 1 + 4 = 13 characters; a cut at the NUL would give 8.
    EXPECT_EQ(host::Evaluate("(strlen (car (callback \"same\" (strcat \"keep.txt\" (chr 0) \".bak\"))))").value, "13");
    g_types = {-1};
    EXPECT_EQ(host::Evaluate("(types (strcat \"a\" (chr 0)))").errors, 0);
    // Still one string argument.
    EXPECT_EQ(g_types, (std::vector<int>{RTSTR}));
}

TEST_F(FunctionServices, ResultsOutsideACallAreRefused)
{
    // Outside a handler call there is no call to answer: setting a result fails and there are no
    // arguments.
    EXPECT_EQ(services()->returnT(), RTERROR);
    EXPECT_EQ(services()->getArguments(), nullptr);
}

TEST_F(FunctionServices, InvokeRunsInterpreterFunctionsAlsoFromInsideACall)
{
    host::Evaluate("(defun pair (a b) (list b a))");
    // the handler hands the result chain back as the items of its list
    EXPECT_EQ(host::Evaluate("(callback \"pair\" 1 \"x\")").value, "((\"x\" 1))");

    // Builds the call by hand as name, 7, T; the upper-case name matches the pair defined above.
    resbuf* call = acutNewRb(RTSTR);
    call->resval.rstring = acutNewString(u"PAIR");
    call->next = acutNewRb(RTSHORT);
    call->next->resval.rint = 7;
    call->next->next = acutNewRb(RTT);
    resbuf* out = nullptr;
    ASSERT_EQ(services()->invoke(call, &out), RTNORM);
    ASSERT_NE(out, nullptr);
    // pair returns (b a), here (T 7), which arrives as RTLB, RTT, then 7.
    EXPECT_EQ(out->restype, RTLB);
    EXPECT_EQ(out->next->restype, RTT);
    EXPECT_EQ(out->next->next->resval.rint, 7);
    // The test releases the chain invoke handed back.
    acutRelRb(out);

    call->resval.rstring[0] = u'Q';  // "QAIR" is not defined: the status tells, nothing is printed
    EXPECT_EQ(services()->invoke(call, &out), RTERROR);
    // On failure invoke leaves out null.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(host::TakeCommandLineOutput(), "");
    acutRelRb(call);
}

TEST_F(FunctionServices, EvaluateRunsTextAndHandsBackTheValue)
{
    resbuf* out = nullptr;
    ASSERT_EQ(services()->evaluate(u"(progn (setq z 4) (* z 2) (princ))", &out), RTNORM);
    EXPECT_EQ(out, nullptr);  // (princ): no value
    ASSERT_EQ(services()->evaluate(u"(* z 2)", &out), RTNORM);
    ASSERT_NE(out, nullptr);
    // z is 4 from the first call, so (* z 2) is 8.
    EXPECT_EQ(out->restype, RTSHORT);
    EXPECT_EQ(out->resval.rint, 8);
    acutRelRb(out);
    EXPECT_EQ(services()->evaluate(u"(undefined-fn)", &out), RTERROR);
    // Unlike invoke, evaluate prints the interpreter's error on the command line.
    EXPECT_EQ(host::TakeCommandLineOutput(), "; error: no function definition: UNDEFINED-FN\n");
}

TEST_F(FunctionServices, VariablesPassAsChains)
{
    resbuf* value = acutNewRb(RTLB);
    value->next = acutNewRb(RTSTR);
    value->next->resval.rstring = acutNewString(u"v");
    value->next->next = acutNewRb(RTLONG);
    value->next->next->resval.rlong = 1;  // a small RTLONG comes back as RTSHORT
    value->next->next->next = acutNewRb(RTLE);
    ASSERT_EQ(services()->setVariable(u"*MY_LIST*", value), RTNORM);
    acutRelRb(value);
    // Set under the upper-case name and read under the lower-case one, so the variable name
    // ignores case.
    EXPECT_EQ(host::VariableText("*my_list*"), "(\"v\" 1)");

    resbuf* read = nullptr;
    ASSERT_EQ(services()->getVariable(u"*MY_LIST*", &read), RTNORM);
    std::vector<int> types;
    for (resbuf* rb = read; rb; rb = rb->next)
        types.push_back(rb->restype);
    EXPECT_EQ(types, (std::vector<int>{RTLB, RTSTR, RTSHORT, RTLE}));
    acutRelRb(read);

    // Reading a variable never set fails and leaves read null.
    EXPECT_NE(services()->getVariable(u"NEVER_SET", &read), RTNORM);
    EXPECT_EQ(read, nullptr);
}

TEST_F(FunctionServices, PrintFormatsOntoTheCommandLine)
{
    // A printf-style format with a UTF-16 text for %s; %% prints one percent sign.
    services()->print(u"%s: %d\n", u"count", 3);
    services()->print(u"100%% literal");
    EXPECT_EQ(host::TakeCommandLineOutput(), "count: 3\n100% literal");
}

TEST_F(FunctionServices, UndefineRemovesOnlyModuleFunctions)
{
    host::Evaluate("(setq plainvar 1 kept result)");
    // A plain variable is not a module function, so undefine refuses it.
    EXPECT_EQ(services()->undefineFunction(u"plainvar"), RTERROR);
    EXPECT_EQ(services()->undefineFunction(u"result"), RTNORM);
    // Only result is unbound; plainvar keeps its 1.
    EXPECT_EQ(host::Evaluate("(list plainvar (boundp 'result))").value, "(1 nil)");
    // A copy kept in a variable no longer reaches the handler.
    EXPECT_EQ(host::Evaluate("(kept 1)").output, "; error: no function definition: RESULT\n");
}

TEST_F(FunctionServices, RunCommandReachesTheCommandTable)
{
    // Type and value pairs ended by 0: runs LANGUAGE with the argument 11.
    EXPECT_EQ(services()->runCommand(RTSTR, u"_LANGUAGE", RTSTR, u"11", 0), RTNORM);
    EXPECT_EQ(host::HostLanguage(), "11");
    // An unknown command gives RTERROR.
    EXPECT_EQ(services()->runCommand(RTSTR, u"_NOSUCH", 0), RTERROR);
}

}  // namespace
