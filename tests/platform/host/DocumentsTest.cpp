/*
 * Checks the host's document manager. Opening and closing keep the document count, the index order
 * and the active document right, and reactors added to the manager hear notifications in a fixed
 * order. Each document keeps its own interpreter variables, a drawing that can't be read is
 * refused with its path in the error, and system variables go to the active drawing. Each test
 * starts from a created host with no open documents. The fixture takes its reactor off the manager
 * before closing everything, so closing in teardown does not notify it.
 */
#include "platform/host/HostKernel.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

// Records the notifications it receives, by short name.
class RecordingReactor : public CFxDocumentManagerReactor {
public:
    // Notification names in the order they arrived; tests clear the list between phases.
    QStringList events;
    void DocumentCreated(CFxDocument*) override { events << "created"; }
    void DocumentFunctionsReady(CFxDocument*) override { events << "ready"; }
    void DocumentActivated(CFxDocument*) override { events << "activated"; }
    // Tells apart a document that was still the active one when its closing was announced.
    void DocumentFunctionsClosing(CFxDocument* d) override { events << (d == ACTIVE_DOCUMENT() ? "closing-active" : "closing"); }
    void DocumentToBeDestroyed(CFxDocument*) override { events << "to-be-destroyed"; }
    void DocumentDestroyed(const QString&) override { events << "destroyed"; }
};

class Documents : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::CreateHost();
        // Closes whatever another test left open, so counts here start at zero.
        host::CloseAllDocuments();
        manager = GetFxSystemServices()->documentManager();
    }
    void TearDown() override
    {
        // Runs in every test, including those that never added the reactor, and before the
        // documents close.
        manager->removeReactor(&reactor);
        host::CloseAllDocuments();
    }
    CFxDocumentManager* manager = nullptr;
    RecordingReactor reactor;
};

TEST_F(Documents, OpeningAndClosingKeepCountIndexAndActiveDocument)
{
    EXPECT_EQ(manager->documentCount(), 0);
    EXPECT_EQ(ACTIVE_DOCUMENT(), nullptr);
    CFxDocument* first = host::OpenDocument();
    CFxDocument* second = host::OpenDocument();
    EXPECT_EQ(manager->documentCount(), 2);
    EXPECT_EQ(manager->documentAt(0), first);
    EXPECT_EQ(manager->documentAt(1), second);
    // An index past the last document gives null rather than failing.
    EXPECT_EQ(manager->documentAt(2), nullptr);
    // The document opened last becomes the active one.
    EXPECT_EQ(ACTIVE_DOCUMENT(), second);
    ASSERT_NE(first->database(), nullptr);
    // A new document has no file name until it is saved.
    EXPECT_TRUE(first->fileName().isEmpty());

    manager->setActiveDocument(first);
    EXPECT_EQ(ACTIVE_DOCUMENT(), first);
    manager->closeDocument(first);
    EXPECT_EQ(manager->documentCount(), 1);
    EXPECT_EQ(ACTIVE_DOCUMENT(), second);  // the remaining one becomes active
    manager->closeDocument(second);
    EXPECT_EQ(ACTIVE_DOCUMENT(), nullptr);
}

TEST_F(Documents, ReactorsHearReadyOnOpenAndClosingBeforeClose)
{
    manager->addReactor(&reactor);
    // The expected lists below hold each event once, so a second add must not double the
    // notifications.
    manager->addReactor(&reactor);  // added once only
    CFxDocument* document = host::OpenDocument();
    // On open the order is created, then functions ready, then activated.
    EXPECT_EQ(reactor.events, (QStringList{"created", "ready", "activated"}));
    reactor.events.clear();
    manager->closeDocument(document);
    // The document is still active while its closing is announced, hence closing-active, and this
    // comes before to-be-destroyed and destroyed.
    EXPECT_EQ(reactor.events, (QStringList{"closing-active", "to-be-destroyed", "destroyed"}));
    manager->removeReactor(&reactor);
    reactor.events.clear();
    host::OpenDocument();
    // Once removed, the reactor hears nothing from a later open.
    EXPECT_TRUE(reactor.events.isEmpty());
}

TEST_F(Documents, EachDocumentHasItsOwnVariables)
{
    CFxDocument* first = host::OpenDocument();
    host::Evaluate("(setq owner \"first\")");
    host::OpenDocument();
    // The variable set in the first document is unbound in the second.
    EXPECT_EQ(host::Evaluate("owner").value, "nil");
    manager->setActiveDocument(first);
    // Making the first document active again brings back its value.
    EXPECT_EQ(host::Evaluate("owner").value, "\"first\"");
}

TEST_F(Documents, UnreadableDrawingIsRefusedWithItsName)
{
    const QString missing = QStringLiteral("/nonexistent/folder/drawing.dxf");
    try {
        host::OpenDocument(missing);
        // Reached only if the open did not throw.
        FAIL() << "a missing drawing was opened";
    } catch (const std::exception& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(missing)) << error.what();
    }
    // A failed open leaves no document behind.
    EXPECT_EQ(manager->documentCount(), 0);
}

TEST_F(Documents, SystemVariablesReachTheDrawing)
{
    host::OpenDocument();
    // A fresh drawing's current layer is "0".
    EXPECT_EQ(host::Evaluate("(getvar \"clayer\")").value, "\"0\"");
    const host::Evaluation e = host::Evaluate("(setvar \"NOSUCHVAR_XYZ\" 1)");
    // An unknown variable counts as one error, and the message names the variable.
    EXPECT_EQ(e.errors, 1);
    EXPECT_EQ(e.output, "; error: system variable setting rejected: NOSUCHVAR_XYZ\n");
}

}  // namespace
