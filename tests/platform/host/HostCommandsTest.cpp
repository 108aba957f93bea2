#include "platform/host/HostCommands.h"
#include "platform/host/HostKernel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "platform/oda/OdDbDatabase.h"
#include "tests/platform/host/FreshDocumentTest.h"
#include "tests/support/EzdxfAudit.h"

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

// As other hosts take it: (command "_SAVEAS" "2000" path) writes that version.
TEST_F(HostCommands, SaveAsTakesAFormatWordBeforeThePath)
{
    struct Case {
        const char* word;
        const char* version;
    };
    const Case cases[] = {
        {"2018", "AC1032"}, {"2013", "AC1027"}, {"2010", "AC1024"}, {"2007", "AC1021"}, {"2004", "AC1018"},
        {"2000", "AC1015"}, {"R12", "AC1009"}, {"r12", "AC1009"}, {"AC1015", "AC1015"}, {"ac1024", "AC1024"},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const bool ezdxf = HasEzdxf();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const QString path = folder.filePath(QStringLiteral("saved_%1.dxf").arg(QLatin1String(c.word)));
        const host::Evaluation e = host::Evaluate(QStringLiteral("(command \"_SAVEAS\" \"%1\" \"%2\")").arg(QLatin1String(c.word), path));
        ASSERT_EQ(e.output, QString()) << e.output.toStdString();
        EXPECT_EQ(ACTIVE_DOCUMENT()->fileName(), path);
        EXPECT_EQ(odReadDrawing(path)->originalFileVersion(), QLatin1String(c.version));
        if (ezdxf) {
            QString details;
            EXPECT_EQ(EzdxfAuditErrors(path, &details), 0) << details.toStdString();
        }
    }
    // a path only: the drawing's own version
    const QString plain = folder.filePath(QStringLiteral("plain.dxf"));
    EXPECT_EQ(host::Evaluate(QStringLiteral("(command \"_SAVEAS\" \"%1\")").arg(plain)).output, QString());
    EXPECT_EQ(odReadDrawing(plain)->originalFileVersion(), QLatin1String("AC1032"));

    // a format word without a path writes nothing, least of all a file named like the word
    const QString workingFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    for (const char* word : {"2018", "R12", "AC1015"}) {
        const host::Evaluation e = host::Evaluate(QStringLiteral("(command \"_SAVEAS\" \"%1\")").arg(QLatin1String(word)));
        EXPECT_EQ(e.output, "SAVEAS needs the path of the new file.\n") << word;
    }
    EXPECT_EQ(host::Evaluate(QStringLiteral("(command \"_SAVEAS\" \"2018\" \"\")")).output, "SAVEAS needs the path of the new file.\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
    QDir::setCurrent(workingFolder);
}

TEST_F(HostCommands, SavingANewDrawingWithoutNameIsRefused)
{
    EXPECT_EQ(host::Evaluate("(command \"_QSAVE\")").output, "The drawing has no file to be saved to.\n");
    const host::Evaluation e = host::Evaluate("(command \"_SAVEAS\" \"/nonexistent/folder/x.dxf\")");
    EXPECT_TRUE(e.output.startsWith("Cannot save /nonexistent/folder/x.dxf")) << e.output.toStdString();
    EXPECT_TRUE(ACTIVE_DOCUMENT()->fileName().isEmpty());
}

}  // namespace
