#include "platform/host/HostCommands.h"
#include "platform/host/HostKernel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "tests/platform/host/FreshDocumentTest.h"

#include <gtest/gtest.h>

namespace {

class HostCommands : public FreshDocumentTest {};

TEST_F(HostCommands, RegisteredCommandsMatchWithoutPrefixesAndCase)
{
    static QVariantList received;
    host::RegisterCommand(QStringLiteral("-TESTCMD"), [](CFxDocument&, const QVariantList& inputs) {
        received = inputs;
        return RTNORM;
    });
    EXPECT_TRUE(host::HasCommand(QStringLiteral("_.-testcmd")));
    EXPECT_FALSE(host::HasCommand(QStringLiteral("testcmd")));  // "-" is part of the name
    EXPECT_EQ(host::Evaluate("(command \"_-TestCmd\" \"a\" 2 1.5 T nil)").value, "nil");
    EXPECT_EQ(received, (QVariantList{QStringLiteral("a"), 2, 1.5, true, false}));
    EXPECT_EQ(host::Evaluate("(command)").errors, 0);
}

TEST_F(HostCommands, UnknownCommandIsReported)
{
    EXPECT_EQ(host::Evaluate("(command \"_frobnicate\")").output, "Unknown command \"_frobnicate\".\n");
}

TEST_F(HostCommands, LanguageRecordsTheCodeAndEchoes)
{
    const host::Evaluation e = host::Evaluate("(command \"_LANGUAGE\" \"10\")");
    EXPECT_EQ(e.output, "Language: 10\n");
    EXPECT_EQ(host::HostLanguage(), "10");
}

TEST_F(HostCommands, SaveAsWritesTheDrawingAndRenamesTheDocument)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("saved.dwg"));
    const host::Evaluation e = host::Evaluate(QStringLiteral("(command \"_SAVEAS\" \"%1\")").arg(path));
    ASSERT_EQ(e.output, QString()) << e.output.toStdString();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(ACTIVE_DOCUMENT()->fileName(), path);

    // _QSAVE writes back to the same file, which then opens as a document.
    QFile::remove(path);
    EXPECT_EQ(host::Evaluate("(command \"_QSAVE\")").output, QString());
    ASSERT_TRUE(QFile::exists(path));
    CFxDocument* reopened = host::OpenDocument(path);
    EXPECT_EQ(host::Evaluate("(getvar \"ACADVER\")").value, "\"AC1032\"");
    EXPECT_EQ(reopened->fileName(), path);
}

TEST_F(HostCommands, SavingANewDrawingWithoutNameIsRefused)
{
    EXPECT_EQ(host::Evaluate("(command \"_QSAVE\")").output, "The drawing has no file to be saved to.\n");
    const host::Evaluation e = host::Evaluate("(command \"_SAVEAS\" \"/nonexistent/folder/x.dxf\")");
    EXPECT_TRUE(e.output.startsWith("Cannot save /nonexistent/folder/x.dxf")) << e.output.toStdString();
    EXPECT_TRUE(ACTIVE_DOCUMENT()->fileName().isEmpty());
}

}  // namespace
