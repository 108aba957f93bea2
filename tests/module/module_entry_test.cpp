// The module object: its function map, definition in every document, the
// documents readied later, and the unload sequence.
#include <QList>
#include <gtest/gtest.h>

#include "platform/host/HostKernel.h"
#include "src/entry/EntryPoint.h"
#include "src/module/Convention.h"

namespace {

int firstHandler() { return ReturnText("first"); }
int secondHandler() { return ReturnText("second"); }

// A module double: it registers "twice" with two different handlers and "other" once, counts
// registrations and cleanups, and records the document callbacks in the order they arrive.
class TestModule : public CCEntryPoint {
public:
    void RegisterFunctions() override
    {
        ++registrations;
        AddFunction("twice", firstHandler);
        AddFunction("other", firstHandler);
        // A second AddFunction under the same name replaces the first entry in the map.
        AddFunction("twice", secondHandler);
    }
    void UnloadCleanup() override { ++cleanups; }
    void AfterDocumentRegistered(CFxDocument* document) override { registeredIn.append(document); }
    void AfterDocumentUnregistered(CFxDocument* document) override { unregisteredIn.append(document); }
    void* sysData() override { return nullptr; }
    QString moduleName() const override { return "test"; }
    void deleteModule() override {}

    int registrations = 0;
    int cleanups = 0;
    QList<CFxDocument*> registeredIn;
    QList<CFxDocument*> unregisteredIn;
};

CFxDocumentManager* manager()
{
    return GetFxSystemServices()->documentManager();
}

// The value of the call in the given document, or "error" when the function is not there.
QString callIn(CFxDocument* document, const QString& expression)
{
    // Setting the active document first makes Evaluate run in that document's interpreter.
    manager()->setActiveDocument(document);
    const host::Evaluation result = host::Evaluate(expression);
    return result.ok() ? result.value : QStringLiteral("error");
}

class EntryPointTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::CreateHost();
        host::CloseAllDocuments();
    }
    void TearDown() override { host::CloseAllDocuments(); }
    TestModule module;
};

TEST_F(EntryPointTest, LastRegistrationOfANameWins)
{
    module.InitModule();
    // The map has two names rather than three, because the duplicate replaced the first entry.
    // Lookup is case-sensitive, so "TWICE" is absent.
    EXPECT_EQ(module.functions().size(), 2);
    EXPECT_EQ(module.functions().value("twice"), &secondHandler);
    EXPECT_FALSE(module.functions().contains("TWICE"));
    module.UninitModule();
}

TEST_F(EntryPointTest, DefinesInOpenAndLaterDocumentsAndUndefinesOnUnload)
{
    CFxDocument* first = host::OpenDocument();
    CFxDocument* second = host::OpenDocument();
    module.InitModule();
    EXPECT_EQ(module.registrations, 1);
    // Documents already open at load each get a callback, in the order they were opened.
    EXPECT_EQ(module.registeredIn, (QList<CFxDocument*>{first, second}));
    EXPECT_EQ(callIn(first, "(twice)"), "\"second\"");
    EXPECT_EQ(callIn(second, "(other)"), "\"first\"");

    // A document opened after InitModule also receives the functions and a callback.
    CFxDocument* later = host::OpenDocument();
    EXPECT_EQ(module.registeredIn.size(), 3);
    EXPECT_EQ(module.registeredIn.last(), later);
    EXPECT_EQ(callIn(later, "(twice)"), "\"second\"");

    host::CloseDocument(later);
    // Closing a document reports it as unregistered straight away, before any unload.
    EXPECT_EQ(module.unregisteredIn, QList<CFxDocument*>{later});

    module.UninitModule();
    // Unloading unregisters the remaining documents, appending them after the one closed earlier,
    // and runs the cleanup exactly once.
    EXPECT_EQ(module.unregisteredIn, (QList<CFxDocument*>{later, first, second}));
    EXPECT_EQ(module.cleanups, 1);
    EXPECT_EQ(callIn(first, "(twice)"), "error");
    EXPECT_EQ(callIn(second, "(other)"), "error");

    // The reactor is gone: a document opened now gets nothing.
    CFxDocument* afterUnload = host::OpenDocument();
    EXPECT_EQ(module.registeredIn.size(), 3);
    EXPECT_EQ(callIn(afterUnload, "(twice)"), "error");
}

TEST_F(EntryPointTest, LoadWithoutDocumentsStillFillsTheMap)
{
    module.InitModule();
    EXPECT_EQ(module.functions().size(), 2);
    // The map is filled even when no document is open, and a document opened later still gets the
    // functions.
    EXPECT_TRUE(module.registeredIn.isEmpty());
    CFxDocument* later = host::OpenDocument();
    EXPECT_EQ(callIn(later, "(other)"), "\"first\"");
    module.UninitModule();
}

}  // namespace
