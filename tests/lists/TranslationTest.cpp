// The translation table: prompts of a folder of block drawings out to CSV
// (vxtraduzexp) and back in (vxtraduzimp), driven through the host with the
// folder and file dialogs answered headless.
#include "platform/host/HostKernel.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLine.h"
#include "platform/win/Dialogs.h"
#include "src/lists/Translation.h"
#include "src/module/Handlers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

struct Definition {
    QString tag;
    QString prompt;
    QString defaultText;
};

// Builds a drawing whose model space holds a line ending at (10,0,0) and then one attribute
// definition per entry, in list order. Tests that care about model-space order rely on that order.
void writeBlockDrawing(const QString& path, const QList<Definition>& definitions)
{
    auto database = OdDbDatabase::createEmpty();
    {
        // The inner block makes modelSpace go out of scope, so the opened record is released
        // before odWriteDrawing writes the database.
        auto modelSpace = database->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
        auto line = OdDbLine::createObject();
        line->setEndPoint({10, 0, 0});
        modelSpace->appendOdDbEntity(line);
        for (const Definition& d : definitions) {
            auto definition = OdDbAttributeDefinition::createObject();
            definition->setTag(d.tag);
            definition->setPrompt(d.prompt);
            definition->setTextString(d.defaultText);
            modelSpace->appendOdDbEntity(definition);
        }
    }
    // The version string is passed as it stands; every drawing in this file is written in it.
    odWriteDrawing(*database, path, QStringLiteral("AC1027"));
}

// (tag, prompt, default) of every model-space attribute definition, in order.
QList<QStringList> definitionsOf(const QString& path)
{
    QList<QStringList> found;
    const auto database = odReadDrawing(path);
    auto modelSpace = database->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    // tryOpenObjectAs leaves other entities out of the result, such as the line that
    // writeBlockDrawing puts first, so only definitions are listed.
    for (const OdDbObjectId& id : modelSpace->entityIds())
        if (auto definition = id.tryOpenObjectAs<OdDbAttributeDefinition>())
            found << QStringList{definition->tag(), definition->prompt(), definition->textString()};
    return found;
}

// An empty array stands both for an empty file and for one that cannot be opened. Tests that must
// tell these apart use QFile::exists instead.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from this helper, not from the calling test, so a
// failed open is reported and the test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Keeps only the read bits for owner, group and others, dropping every write bit. The commands are
// expected to leave such a drawing byte for byte as it was.
void makeReadOnly(const QString& path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

// ---- the table text ----------------------------------------------------------

TEST(TranslationTable, CsvHasTheHeaderThenEachPromptTwiceInAnsi)
{
    // An empty prompt list gives the header alone. Each prompt gives one line holding it twice, as
    // original and as translation, split by ";" and ended by "\n" with no CR. The bytes are
    // single-byte encoded, so "Tensão" becomes 6 bytes.
    EXPECT_EQ(vx::TranslationCsv({}), QByteArray("ORIGINAL;TRADUZIDO\n"));
    EXPECT_EQ(vx::TranslationCsv({QStringLiteral("Tensão"), QStringLiteral("Corrente nominal")}),
              QByteArray("ORIGINAL;TRADUZIDO\nTens\xe3o;Tens\xe3o\nCorrente nominal;Corrente nominal\n"));
}

TEST(TranslationTable, LinesAreReadAsTheirFirstTwoNonEmptyPieces)
{
    const struct {
        const char* line;
        const char* original;
        const char* translated;
    } cases[] = {
        {"Tensao;Voltage", "Tensao", "Voltage"},
        {"Tensao", "Tensao", ""},                          // no ";": empty translation
        {";Tensao;Voltage", "Tensao", "Voltage"},          // no empty first field
        {"\"Tensao\";\"Voltage\"", "Tensao", "Voltage"},  // quoted by a spreadsheet
        {"Tensao;;Voltage;extra", "Tensao", "Voltage"},    // empty pieces dropped, extras ignored
        {"Tensao;Voltage\r", "Tensao", "Voltage"},         // CR LF line ends
        {"Tens\xe3o;Tensi\xf3n", "Tensão", "Tensión"},     // ANSI code page
        {"", "", ""},
    };
    // Each case is framed by a header line, since the parser drops the first line, and by a
    // newline. Even the empty line yields one row, with both fields empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto table = vx::ParseTranslationTable(QByteArray("ORIGINAL;TRADUZIDO\n") + c.line + "\n");
        ASSERT_EQ(table.size(), 1u);
        EXPECT_EQ(table[0].original, QString::fromUtf8(c.original));
        EXPECT_EQ(table[0].traduzido, QString::fromUtf8(c.translated));
    }
}

TEST(TranslationTable, FirstLineIsSkippedAndALineLongerThan499EndsTheReading)
{
    // "A;" plus 497 'x' makes 499 bytes, the longest line still read. Adding one more 'x' makes
    // 500 bytes, and that line ends the reading. Traced: "Um;One" is dropped as the header, then
    // come Dois, the 499-byte line and Tres, so there are 3 rows and "Quatro;Four" is never
    // reached.
    const QByteArray longest = "A;" + QByteArray(497, 'x');
    ASSERT_EQ(longest.size(), 499);
    const auto table = vx::ParseTranslationTable("Um;One\nDois;Two\n" + longest + "\nTres;Three\n" + longest
                                                 + "x\nQuatro;Four\n");
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].original, QStringLiteral("Dois"));
    EXPECT_EQ(table[1].traduzido, QString(497, QLatin1Char('x')));
    EXPECT_EQ(table[2].original, QStringLiteral("Tres"));
    // No line ending after the last line.
    EXPECT_EQ(vx::ParseTranslationTable("H\nA;B").size(), 1u);
    // Input with no lines at all gives no rows, not even for a header.
    EXPECT_TRUE(vx::ParseTranslationTable("").empty());
}

// ---- the commands --------------------------------------------------------------

class TranslationCommandTest : public ::testing::Test {
protected:
    // Each test starts with one fresh document, the two commands registered, no queued dialog
    // answers, and any command-line output gathered so far taken and discarded. Otherwise an
    // Evaluation's output could carry text from an earlier test.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("blocks")));
        host::CreateHost();
        host::CloseAllDocuments();
        host::OpenDocument();
        host::DefineFunction(u"vxtraduzexp", vxfn::vxtraduzexp);
        host::DefineFunction(u"vxtraduzimp", vxfn::vxtraduzimp);
        win::ClearAnswers();
        host::TakeCommandLineOutput();
    }
    // Answers a command never consumed, such as the file path left after a cancelled folder, are
    // cleared so they cannot answer a dialog in the next test.
    void TearDown() override
    {
        win::ClearAnswers();
        host::CloseAllDocuments();
    }

    QString folder() const { return m_root.filePath(QStringLiteral("blocks")); }
    QString block(const QString& name) const { return folder() + QLatin1Char('/') + name; }
    // The table lies beside the blocks folder, not inside it, so it is never among the drawings a
    // command walks.
    QString csv() const { return m_root.filePath(QStringLiteral("table.csv")); }

    // Answers are queued in the order the dialogs ask: first the folder, then the table file. The
    // answer "cancel" cancels that dialog. Both checks are EXPECT, not ASSERT, so a failed run
    // still lets the test check the files.
    static host::Evaluation run(const char* call, const QStringList& answers)
    {
        for (const QString& answer : answers)
            win::QueueAnswer(answer);
        const host::Evaluation evaluation = host::Evaluate(QString::fromLatin1(call));
        EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
        EXPECT_EQ(evaluation.value, QString());   // no value
        return evaluation;
    }

    // QTemporaryDir removes the folder with its contents when the fixture is destroyed.
    QTemporaryDir m_root;
};

// Identificação appears in two drawings but is written once. The empty prompt and the one holding
// a single space give no row. The read-only LOCKED drawing adds nothing, and the empty "sub"
// folder is not walked into.
TEST_F(TranslationCommandTest, ExportWritesEachDistinctPromptOnceWithoutBlanksOrReadOnlyDrawings)
{
    writeBlockDrawing(block(QStringLiteral("K-REL.dwg")), {{QStringLiteral("TAG"), QStringLiteral("Identificação"), {}},
                                                           {QStringLiteral("DESC"), QStringLiteral("Descrição"), {}},
                                                           {QStringLiteral("E1"), QString(), {}},
                                                           {QStringLiteral("E2"), QStringLiteral(" "), {}}});
    writeBlockDrawing(block(QStringLiteral("MOTOR.dwg")), {{QStringLiteral("TAG"), QStringLiteral("Identificação"), {}},
                                                           {QStringLiteral("KW"), QStringLiteral("Potência"), {}}});
    writeBlockDrawing(block(QStringLiteral("LOCKED.dwg")), {{QStringLiteral("X"), QStringLiteral("Somente leitura"), {}}});
    makeReadOnly(block(QStringLiteral("LOCKED.dwg")));
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("sub")));

    const host::Evaluation evaluation = run("(vxtraduzexp)", {folder(), csv()});
    EXPECT_TRUE(evaluation.output.contains(QStringLiteral("Select the block library folder")))
        << evaluation.output.toStdString();

    // Splitting on '\n' gives 5 pieces: the header, three prompts and the empty piece after the
    // final newline.
    const QList<QByteArray> lines = contentOf(csv()).split('\n');
    ASSERT_EQ(lines.size(), 5) << contentOf(csv()).toStdString();
    EXPECT_EQ(lines[0], QByteArray("ORIGINAL;TRADUZIDO"));
    EXPECT_EQ(lines[4], QByteArray());
    // Only the order inside one drawing is fixed, so the rows are checked for order in one drawing
    // first, then sorted and compared as a set.
    QList<QByteArray> prompts = lines.mid(1, 3);
    // Drawings come in the folder's order, prompts in model-space order within one.
    EXPECT_LT(prompts.indexOf("Identifica\xe7\xe3o;Identifica\xe7\xe3o"), prompts.indexOf("Descri\xe7\xe3o;Descri\xe7\xe3o"));
    std::sort(prompts.begin(), prompts.end());
    EXPECT_EQ(prompts, (QList<QByteArray>{"Descri\xe7\xe3o;Descri\xe7\xe3o", "Identifica\xe7\xe3o;Identifica\xe7\xe3o",
                                          "Pot\xeancia;Pot\xeancia"}));
}

TEST_F(TranslationCommandTest, ExportOfAnEmptyFolderWritesTheHeaderAlone)
{
    // An empty folder still gives a table, made of the header line and its newline.
    run("(vxtraduzexp)", {folder(), csv()});
    EXPECT_EQ(contentOf(csv()), QByteArray("ORIGINAL;TRADUZIDO\n"));
}

TEST_F(TranslationCommandTest, ExportCancelledWritesNothing)
{
    writeBlockDrawing(block(QStringLiteral("K-REL.dwg")), {{QStringLiteral("TAG"), QStringLiteral("Tag"), {}}});
    // Cancelling the folder ends the command before the file dialog.
    run("(vxtraduzexp)", {QStringLiteral("cancel"), csv()});
    EXPECT_FALSE(QFile::exists(csv()));
    // The queued table path was never asked for, so it is still pending. It is cleared before the
    // second run so it cannot be taken as the folder.
    EXPECT_EQ(win::PendingAnswers(), 1);
    win::ClearAnswers();
    run("(vxtraduzexp)", {folder(), QStringLiteral("cancel")});
    EXPECT_FALSE(QFile::exists(csv()));
}

TEST_F(TranslationCommandTest, ExportToAFileThatCannotBeWrittenSaysSo)
{
    // The "missing" folder does not exist, so the file cannot be created; the command reports this
    // on the command line and still ends without error.
    const QString target = m_root.filePath(QStringLiteral("missing/table.csv"));
    const host::Evaluation evaluation = run("(vxtraduzexp)", {folder(), target});
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(evaluation.output.contains(QStringLiteral("cannot write"))) << evaluation.output.toStdString();
}

TEST_F(TranslationCommandTest, ExportReportsAFileThatIsNotADrawingAndLeavesIt)
{
    // The explicit length of 21 keeps the bytes after the embedded NUL, which a plain C-string
    // constructor would cut off.
    const QByteArray notDrawing("AC1032\0binary drawing", 21);
    writeFile(block(QStringLiteral("REAL.dwg")), notDrawing);
    writeBlockDrawing(block(QStringLiteral("K-REL.dwg")), {{QStringLiteral("TAG"), QStringLiteral("Tag"), {}}});
    const host::Evaluation evaluation = run("(vxtraduzexp)", {folder(), csv()});
    EXPECT_TRUE(evaluation.output.contains(QStringLiteral("REAL.dwg"))) << evaluation.output.toStdString();
    // The unreadable file is named in the output, yet the walk goes on to K-REL, whose prompt is
    // still exported.
    EXPECT_EQ(contentOf(csv()), QByteArray("ORIGINAL;TRADUZIDO\nTag;Tag\n"));
    EXPECT_EQ(contentOf(block(QStringLiteral("REAL.dwg"))), notDrawing);
}

// Only prompts change; tags and default texts stay. The quoted row matches. The second Descrição
// row, Designation, overrides the first. "Nota" with no translation gives an empty prompt.
// Lower-case "descrição" matches no row, so matching is case-sensitive.
TEST_F(TranslationCommandTest, ImportRewritesOnlyPromptsAndTheLastMatchingRowWins)
{
    writeBlockDrawing(block(QStringLiteral("K-REL.dwg")), {{QStringLiteral("TAG"), QStringLiteral("Identificação"), QStringLiteral("K1")},
                                                           {QStringLiteral("DESC"), QStringLiteral("Descrição"), QStringLiteral("Relé")},
                                                           {QStringLiteral("NOTA"), QStringLiteral("Nota"), {}},
                                                           {QStringLiteral("OUTRO"), QStringLiteral("descrição"), {}}});
    writeBlockDrawing(block(QStringLiteral("LOCKED.dwg")), {{QStringLiteral("TAG"), QStringLiteral("Identificação"), {}}});
    makeReadOnly(block(QStringLiteral("LOCKED.dwg")));
    // The bytes are taken after the write bits are dropped, so the comparison after the import
    // covers the read-only file exactly.
    const QByteArray locked = contentOf(block(QStringLiteral("LOCKED.dwg")));
    writeFile(csv(), "ORIGINAL;TRADUZIDO\r\n"
                     "\"Identifica\xe7\xe3o\";\"Identification\"\r\n"
                     "Descri\xe7\xe3o;Description\r\n"
                     "Descri\xe7\xe3o;Designation\r\n"
                     "Nota\r\n");

    run("(vxtraduzimp)", {folder(), csv()});

    EXPECT_EQ(definitionsOf(block(QStringLiteral("K-REL.dwg"))),
              (QList<QStringList>{{"TAG", "Identification", "K1"},
                                  {"DESC", "Designation", QStringLiteral("Relé")},
                                  {"NOTA", "", ""},
                                  {"OUTRO", QStringLiteral("descrição"), ""}}));
    EXPECT_EQ(contentOf(block(QStringLiteral("LOCKED.dwg"))), locked);
}

TEST_F(TranslationCommandTest, ImportedDrawingOpensInEzdxfWithoutAuditErrors)
{
    // The test needs python3 with ezdxf installed; without it, the test is skipped rather than
    // failed.
    bool haveEzdxf = QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")}) == 0;
    if (!haveEzdxf)
        GTEST_SKIP() << "ezdxf not available";
    writeBlockDrawing(block(QStringLiteral("K-REL.dwg")), {{QStringLiteral("TAG"), QStringLiteral("Tag"), {}}});
    writeFile(csv(), "ORIGINAL;TRADUZIDO\nTag;Etiqueta\n");
    run("(vxtraduzimp)", {folder(), csv()});

    QProcess python;
    // The script prints the number of audit errors and the first attribute definition's prompt. "0
    // Etiqueta" means the file audits clean and carries the imported prompt.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, ezdxf\n"
                                 "doc = ezdxf.readfile(sys.argv[1])\n"
                                 "auditor = doc.audit()\n"
                                 "prompts = [e.dxf.prompt for e in doc.modelspace().query('ATTDEF')]\n"
                                 "print(len(auditor.errors), prompts[0])\n"),
                  block(QStringLiteral("K-REL.dwg"))});
    // Waits at most 60000 ms for the script.
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QStringLiteral("0 Etiqueta"))
        << python.readAllStandardError().toStdString();
}

TEST_F(TranslationCommandTest, ImportWithTheTableCancelledChangesAndSavesNothing)
{
    writeBlockDrawing(block(QStringLiteral("K-REL.dwg")), {{QStringLiteral("TAG"), QStringLiteral("Tag"), QStringLiteral("K1")}});
    const QList<QStringList> before = definitionsOf(block(QStringLiteral("K-REL.dwg")));
    // An old stamp shows whether the file was written again.
    const QByteArray bytes = contentOf(block(QStringLiteral("K-REL.dwg")));
    // A fixed past time is stamped on the file, so a rewrite shows as a newer modification time
    // even if it wrote the same bytes.
    const QDateTime stamp(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    {
        QFile file(block(QStringLiteral("K-REL.dwg")));
        // setFileTime works only on an open file, hence the ReadWrite open inside its own block,
        // which closes the file before the command runs.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    run("(vxtraduzimp)", {folder(), QStringLiteral("cancel")});
    EXPECT_EQ(definitionsOf(block(QStringLiteral("K-REL.dwg"))), before);
    EXPECT_EQ(contentOf(block(QStringLiteral("K-REL.dwg"))), bytes);
    EXPECT_EQ(QFileInfo(block(QStringLiteral("K-REL.dwg"))).lastModified().toUTC(), stamp);
}

TEST_F(TranslationCommandTest, ImportWithAnUnreadableTableSaysSoAndTouchesNoDrawing)
{
    writeBlockDrawing(block(QStringLiteral("K-REL.dwg")), {{QStringLiteral("TAG"), QStringLiteral("Tag"), {}}});
    const QByteArray drawing = contentOf(block(QStringLiteral("K-REL.dwg")));
    const QString missing = m_root.filePath(QStringLiteral("missing.csv"));
    // The table path names no file. The command names it in its output and no drawing is written.
    const host::Evaluation evaluation = run("(vxtraduzimp)", {folder(), missing});
    EXPECT_TRUE(evaluation.output.contains(QStringLiteral("missing.csv"))) << evaluation.output.toStdString();
    EXPECT_EQ(contentOf(block(QStringLiteral("K-REL.dwg"))), drawing);
}

TEST_F(TranslationCommandTest, ImportWithTheFolderCancelledChangesNothing)
{
    writeBlockDrawing(block(QStringLiteral("K-REL.dwg")), {{QStringLiteral("TAG"), QStringLiteral("Tag"), {}}});
    writeFile(csv(), "ORIGINAL;TRADUZIDO\nTag;Etiqueta\n");
    const QByteArray drawing = contentOf(block(QStringLiteral("K-REL.dwg")));
    run("(vxtraduzimp)", {QStringLiteral("cancel"), csv()});
    EXPECT_EQ(contentOf(block(QStringLiteral("K-REL.dwg"))), drawing);
    // A cancelled folder ends the command before the table dialog, so the table answer stays
    // queued.
    EXPECT_EQ(win::PendingAnswers(), 1);   // no table was asked for
}

}  // namespace
