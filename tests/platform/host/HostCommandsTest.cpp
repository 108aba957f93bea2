/*
 * Checks the host commands reached through (command ...): registered command names, unknown
 * commands, LANGUAGE, and the SAVEAS and QSAVE saves. HostCommands runs each test in a fresh,
 * unsaved document. HostSaves first saves a fresh document to drawing.dxf in a temporary folder
 * and closes it, so each of its tests opens that file itself. Those tests check how saves treat
 * permission bits, a file changed since it was read, and paths that cannot name a file.
 * host::FailedSaves is read before and after each save, so every refused save must raise it by
 * exactly one.
 */
#include "platform/host/FileStamp.h"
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
    // Static so the lambda can fill it without a capture; it holds the inputs of the last call.
    static QVariantList received;
    host::RegisterCommand(QStringLiteral("-TESTCMD"), [](CFxDocument&, const QVariantList& inputs) {
        received = inputs;
        return RTNORM;
    });
    // Leading _ and . prefixes and letter case are ignored when matching.
    EXPECT_TRUE(host::HasCommand(QStringLiteral("_.-testcmd")));
    EXPECT_FALSE(host::HasCommand(QStringLiteral("testcmd")));  // "-" is part of the name
    // Inputs arrive converted: a string, an integer, a real, T as true and nil as false; the
    // command expression itself gives nil.
    EXPECT_EQ(host::Evaluate("(command \"_-TestCmd\" \"a\" 2 1.5 T nil)").value, "nil");
    EXPECT_EQ(received, (QVariantList{QStringLiteral("a"), 2, 1.5, true, false}));
    // (command) with no name is not an error.
    EXPECT_EQ(host::Evaluate("(command)").errors, 0);
}

TEST_F(HostCommands, UnknownCommandIsReported)
{
    // The whole output is compared, with the name as typed.
    EXPECT_EQ(host::Evaluate("(command \"_frobnicate\")").output, "Unknown command \"_frobnicate\".\n");
}

TEST_F(HostCommands, LanguageRecordsTheCodeAndEchoes)
{
    const host::Evaluation e = host::Evaluate("(command \"_LANGUAGE\" \"10\")");
    // The command echoes the code it recorded.
    EXPECT_EQ(e.output, "Language: 10\n");
    EXPECT_EQ(host::HostLanguage(), "10");
}

TEST_F(HostCommands, SaveAsWritesTheDrawingAndRenamesTheDocument)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("saved.dwg"));
    const host::Evaluation e = host::Evaluate(QStringLiteral("(command \"_SAVEAS\" \"%1\")").arg(path));
    // A save that works prints nothing.
    ASSERT_EQ(e.output, QString()) << e.output.toStdString();
    EXPECT_TRUE(QFile::exists(path));
    // After SAVEAS the document takes the new path as its name.
    EXPECT_EQ(ACTIVE_DOCUMENT()->fileName(), path);

    // _QSAVE writes back to the same file, which then opens as a document.
    QFile::remove(path);
    // The file was removed first, so finding it afterwards shows QSAVE wrote it.
    EXPECT_EQ(host::Evaluate("(command \"_QSAVE\")").output, QString());
    ASSERT_TRUE(QFile::exists(path));
    CFxDocument* reopened = host::OpenDocument(path);
    // The reopened file is the active document; a save with no format word wrote AC1032.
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
    // The ezdxf audit runs only when ezdxf is available; otherwise only the version is checked.
    const bool ezdxf = HasEzdxf();
    // Year words and R12 in either case map to their AC codes, and an AC code, given in any case,
    // is taken as it is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // One file per word, so no case reads another case's output.
        const QString path = folder.filePath(QStringLiteral("saved_%1.dxf").arg(QLatin1String(c.word)));
        const host::Evaluation e = host::Evaluate(QStringLiteral("(command \"_SAVEAS\" \"%1\" \"%2\")").arg(QLatin1String(c.word), path));
        ASSERT_EQ(e.output, QString()) << e.output.toStdString();
        EXPECT_EQ(ACTIVE_DOCUMENT()->fileName(), path);
        // Reads the written file back to get its version.
        EXPECT_EQ(odReadDrawing(path)->originalFileVersion(), QLatin1String(c.version));
        if (ezdxf) {
            QString details;
            EXPECT_EQ(EzdxfAuditErrors(path, &details), 0) << details.toStdString();
        }
    }
    // a path only: the drawing's own version
    const QString plain = folder.filePath(QStringLiteral("plain.dxf"));
    EXPECT_EQ(host::Evaluate(QStringLiteral("(command \"_SAVEAS\" \"%1\")").arg(plain)).output, QString());
    // A fresh drawing saved with no word is AC1032.
    EXPECT_EQ(odReadDrawing(plain)->originalFileVersion(), QLatin1String("AC1032"));

    // a format word without a path writes nothing, least of all a file named like the word
    const QString workingFolder = QDir::currentPath();
    // The current folder becomes the temporary one, so a file named after a word would show up in
    // the listing.
    QDir::setCurrent(folder.path());
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    for (const char* word : {"2018", "R12", "AC1015"}) {
        const host::Evaluation e = host::Evaluate(QStringLiteral("(command \"_SAVEAS\" \"%1\")").arg(QLatin1String(word)));
        EXPECT_EQ(e.output, "SAVEAS needs the path of the new file.\n") << word;
    }
    // An empty path after a word is refused the same way.
    EXPECT_EQ(host::Evaluate(QStringLiteral("(command \"_SAVEAS\" \"2018\" \"\")")).output, "SAVEAS needs the path of the new file.\n");
    // No file was added to the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
    QDir::setCurrent(workingFolder);
}

TEST_F(HostCommands, SavingANewDrawingWithoutNameIsRefused)
{
    // A new document has no file name, so QSAVE has nowhere to write.
    EXPECT_EQ(host::Evaluate("(command \"_QSAVE\")").output, "The drawing has no file to be saved to.\n");
    const host::Evaluation e = host::Evaluate("(command \"_SAVEAS\" \"/nonexistent/folder/x.dxf\")");
    EXPECT_TRUE(e.output.startsWith("Cannot save /nonexistent/folder/x.dxf")) << e.output.toStdString();
    // A failed SAVEAS leaves the document unnamed.
    EXPECT_TRUE(ACTIVE_DOCUMENT()->fileName().isEmpty());
}

}  // namespace

namespace {

class HostSaves : public FreshDocumentTest {
protected:
    void SetUp() override
    {
        FreshDocumentTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.filePath(QStringLiteral("drawing.dxf"));
        // The first save gives the tests a file; the document is then closed so each test opens
        // the file itself.
        ASSERT_EQ(host::RunCommand(*ACTIVE_DOCUMENT(), QStringLiteral("_SAVEAS"), {m_path}), RTNORM);
        host::CloseAllDocuments();
        // Drops what the save printed.
        host::TakeCommandLineOutput();
    }

    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened gives an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_folder;
    QString m_path;
};

// The bits stay as they were; without the owner's write bit the file is not written,
// whoever runs the host (root could write it anyway).
TEST_F(HostSaves, SavesKeepPermissionBitsAndRefuseReadOnlyFiles)
{
    const struct {
        QFileDevice::Permissions bits;
        bool saved;
    } cases[] = {
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner, true},
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup, true},
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
             | QFileDevice::ExeGroup | QFileDevice::ExeOther, true},
        {QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther, false},
        {QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther, false},
    };
    // The first three cases have WriteOwner and save; the last two lack it and are refused, even
    // with group and other write bits.
    for (const auto& c : cases) {
        // The bits as hex, for failure messages.
        const std::string shown = QString::number(int(c.bits), 16).toStdString();
        // Owner read and write come back first, so the open can read the file and the last case's
        // bits don't carry over.
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        CFxDocument* document = host::OpenDocument(m_path);
        // Set after the open, so only the save meets these bits.
        ASSERT_TRUE(QFile::setPermissions(m_path, c.bits)) << shown;
        const QByteArray before = contentOf(m_path);
        // Taken before the save, to tell whether the file was written.
        const host::FileStamp stampBefore = host::FileStamp::Of(m_path);
        const int failedBefore = host::FailedSaves();

        const host::Evaluation save = host::Evaluate("(command \"_QSAVE\")");
        // QSAVE gives nil both when it saves and when it refuses.
        EXPECT_EQ(save.value, "nil") << shown;
        // The owner, group and other bits; the "user" ones say what this process may do.
        const QFileDevice::Permissions userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
        // The save must leave exactly the owner, group and other bits the case set.
        EXPECT_EQ(QFile::permissions(m_path) & ~userBits, c.bits) << shown;
        if (c.saved) {
            EXPECT_EQ(save.output, QString()) << shown;
            // A written file has a new stamp.
            EXPECT_NE(host::FileStamp::Of(m_path), stampBefore) << shown;
            EXPECT_EQ(host::FailedSaves(), failedBefore) << shown;
        } else {
            EXPECT_TRUE(save.output.startsWith(QStringLiteral("Cannot save ") + m_path)) << save.output.toStdString();
            EXPECT_TRUE(save.output.contains(QStringLiteral("read-only"))) << save.output.toStdString();
            EXPECT_EQ(contentOf(m_path), before) << shown;
            EXPECT_EQ(host::FileStamp::Of(m_path), stampBefore) << shown;
            // One refusal adds one failed save.
            EXPECT_EQ(host::FailedSaves(), failedBefore + 1) << shown;
        }
        // Closed each round, so the next case opens the file afresh.
        host::CloseDocument(document);
    }
}

// Two sessions on one drawing: the one saving second does not silently undo the
// other's work; the document's own saves go on working.
TEST_F(HostSaves, AFileChangedSinceItWasReadIsNotWrittenOver)
{
    CFxDocument* first = host::OpenDocument(m_path);
    CFxDocument* second = host::OpenDocument(m_path);
    // second saves twice: its own earlier save does not block its next one.
    EXPECT_EQ(host::RunCommand(*second, QStringLiteral("QSAVE"), {}), RTNORM);
    EXPECT_EQ(host::RunCommand(*second, QStringLiteral("QSAVE"), {}), RTNORM);
    const QByteArray secondsSave = contentOf(m_path);
    host::TakeCommandLineOutput();

    const int failedBefore = host::FailedSaves();
    // first read the file before second's saves, so its QSAVE is refused.
    EXPECT_EQ(host::RunCommand(*first, QStringLiteral("QSAVE"), {}), RTERROR);
    const QString message = host::TakeCommandLineOutput();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot save ") + m_path + QStringLiteral(": the file was changed")))
        << message.toStdString();
    EXPECT_EQ(contentOf(m_path), secondsSave);
    // The same file named another way is the same file.
    EXPECT_EQ(host::RunCommand(*first, QStringLiteral("SAVEAS"), {m_folder.path() + QStringLiteral("/./drawing.dxf")}),
              RTERROR);
    // Two refusals: the QSAVE and the SAVEAS through ./drawing.dxf.
    EXPECT_EQ(host::FailedSaves(), failedBefore + 2);
    // Elsewhere it saves, and from then on that file is the document's.
    const QString elsewhere = m_folder.filePath(QStringLiteral("mine.dxf"));
    EXPECT_EQ(host::RunCommand(*first, QStringLiteral("SAVEAS"), {elsewhere}), RTNORM);
    // Once saved elsewhere, QSAVE writes to mine.dxf without complaint.
    EXPECT_EQ(host::RunCommand(*first, QStringLiteral("QSAVE"), {}), RTNORM);

    // A file changed by another program to the same size is told apart by its
    // modification time.
    QFile other(elsewhere);
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    const QByteArray content = other.readAll();
    other.seek(0);
    // EOF and eof have the same length, so the file's size does not change.
    other.write(QByteArray(content).replace("EOF", "eof"));
    other.close();
    // first's QSAVE is refused, as the file changed after its last save.
    EXPECT_EQ(host::RunCommand(*first, QStringLiteral("QSAVE"), {}), RTERROR);
}

TEST_F(HostSaves, PathsHoldingNulOrLoneSurrogatesAreRefused)
{
    host::OpenDocument(m_path);
    const QByteArray before = contentOf(m_path);
    // Each suffix puts into the path a NUL, a lone high surrogate (0xD800) or a lone low surrogate
    // (0xDC00).
    for (const char* suffix : {"(chr 0) \".bak\"", "(chr 55296)", "(chr 56320)"}) {
        const host::Evaluation save =
            host::Evaluate(QStringLiteral("(command \"_SAVEAS\" (strcat \"%1\" %2))").arg(m_path, QLatin1String(suffix)));
        EXPECT_EQ(save.output, "Cannot save: the path holds a NUL or an unpaired surrogate.\n") << suffix;
    }
    // The original keeps its content and no other file appeared.
    EXPECT_EQ(contentOf(m_path), before);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("drawing.dxf")});
}

}  // namespace
