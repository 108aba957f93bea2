/*
 * Loads an echo test module through host::LoadedModule and follows its functions through a
 * document's life. They are defined in the open document at load, added to documents opened later,
 * gone from a closing document before later reactors hear of it, and removed when the module is
 * unloaded. Values passed to echo go out as resbuf chains and come back unchanged. Failed loads
 * throw exceptions naming the path and the reason. The fixture checks that each test ends with the
 * same live and doubly released resbuf counts it started with.
 */
#include "platform/host/HostKernel.h"
#include "platform/host/ModuleLoader.h"

#include <gtest/gtest.h>

namespace {

// Told after the module (added later): checks that the module has already
// taken its functions out of the closing document.
class ClosingProbe : public CFxDocumentManagerReactor {
public:
    int closings = 0;
    int stillDefined = 0;
    // Asks the closing document itself whether echo is still bound. It releases the result chain
    // whether or not the evaluation produced one.
    void DocumentFunctionsClosing(CFxDocument* document) override
    {
        ++closings;
        resbuf* value = nullptr;
        document->functionServices()->evaluate(u"(boundp 'echo)", &value);
        if (value && value->restype == RTT)
            ++stillDefined;
        acutRelRb(value);
    }
};

class ModuleLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Documents are closed before the counts are read, so nodes held by earlier documents are
        // not in the baseline.
        host::CreateHost();
        host::CloseAllDocuments();
        m_live = resbufLiveCount();
        m_bad = resbufBadReleaseCount();
    }
    void TearDown() override
    {
        // Closing the documents first releases the nodes they hold before the counts are compared.
        host::CloseAllDocuments();
        EXPECT_EQ(resbufLiveCount(), m_live) << "resbuf nodes leaked";
        EXPECT_EQ(resbufBadReleaseCount(), m_bad) << "resbuf nodes released twice";
    }
    long m_live = 0, m_bad = 0;
};

TEST_F(ModuleLoading, FunctionsFollowDocumentsThroughTheReactor)
{
    CFxDocument* before = host::OpenDocument();
    // The returned handle keeps the module loaded; resetting it unloads the module.
    auto module = host::LoadedModule::load(QStringLiteral(VX_ECHO_MODULE));
    EXPECT_EQ(host::Evaluate("(type echo)").value, "EXRXSUBR");  // defined at load in the open document

    CFxDocument* later = host::OpenDocument();
    EXPECT_EQ(host::Evaluate("(echo 1 \"a\")").value, "(1 \"a\")");  // readied later: through the reactor

    ClosingProbe probe;
    // The probe is added after the module's own reactor, so it is told second and sees the state
    // the module left.
    GetFxSystemServices()->documentManager()->addReactor(&probe);
    host::CloseDocument(later);
    EXPECT_EQ(probe.closings, 1);
    EXPECT_EQ(probe.stillDefined, 0);
    GetFxSystemServices()->documentManager()->removeReactor(&probe);

    // Closing the later document makes the first one active again, which the unload check below
    // depends on.
    EXPECT_EQ(ACTIVE_DOCUMENT(), before);
    module.reset();  // unloading takes the functions out of the open documents
    EXPECT_EQ(host::Evaluate("(boundp 'echo)").value, "nil");
}

TEST_F(ModuleLoading, ValuesMakeTheRoundTripThroughResbufChains)
{
    host::OpenDocument();
    auto module = host::LoadedModule::load(QStringLiteral(VX_ECHO_MODULE));
    const struct {
        const char* arguments;
        const char* types;
    } cases[] = {
        {"1 -32768 32767", "(5003 5003 5003)"},
        {"32768 -32769 2147483647", "(5010 5010 5010)"},
        {"2.5 \"texto\" nil T", "(5001 5005 5019 5021)"},
        {"'(1 (2 (3 \"x\") nil) T)", "(5016 5003 5016 5003 5016 5003 5005 5017 5019 5017 5021 5017)"},
        {"'(\"k\" . 4)", "(5016 5005 5018 5003 5017)"},
    };
    for (const auto& c : cases) {
        const QString arguments = QString::fromUtf8(c.arguments);
        EXPECT_EQ(host::Evaluate("(echo-types " + arguments + ")").value.toStdString(), c.types) << c.arguments;
        // Comparing echo's result with list of the same arguments checks the full round trip,
        // including nested lists, nil, T and dotted pairs.
        const host::Evaluation same = host::Evaluate("(equal (echo " + arguments + ") (list " + arguments + "))");
        EXPECT_EQ(same.value, "T") << c.arguments << " " << same.output.toStdString();
    }
    EXPECT_EQ(host::Evaluate("(echo)").value, "nil");
    EXPECT_EQ(host::Evaluate("(echo-quiet)").value, "");
    EXPECT_EQ(host::Evaluate("(echo-counts 1 '(2 3))").value, QStringLiteral("(0 %1)").arg(m_bad));
}

TEST_F(ModuleLoading, LibrariesThatAreNotModulesAreRefusedByName)
{
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {QStringLiteral("/nonexistent/missing.tx"), "cannot load module /nonexistent/missing.tx"},
        {QStringLiteral(VX_NOT_A_MODULE), "does not export odrxCreateModuleObject"},
    };
    // Each failure must throw a std::exception whose message holds both the path and the reason.
    for (const auto& c : cases) {
        try {
            host::LoadedModule::load(c.path);
            ADD_FAILURE() << "loaded " << c.path.toStdString();
        } catch (const std::exception& error) {
            const QString message = QString::fromUtf8(error.what());
            EXPECT_TRUE(message.contains(c.path)) << error.what();
            EXPECT_TRUE(message.contains(QLatin1String(c.message))) << error.what();
        }
    }
}

}  // namespace
