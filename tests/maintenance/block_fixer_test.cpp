// The block fixer (vxBlockFixer): its dialog answered as a user would, the
// folder walk, the audit with fixes, the log and which drawings are rewritten.
// Broken drawings are made from a clean one written by the project's writer,
// with an entity on a layer the drawing does not define.
#include "platform/host/HostKernel.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/win/Dialogs.h"
#include "src/maintenance/BlockFixer.h"
#include "src/module/Handlers.h"
#include "src/settings/Messages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/EzdxfAudit.h"

namespace {

// A fixed byte blob under a .dwg name that the fixer cannot take as a drawing; the repair test
// expects it to be named in the output and left byte for byte.
const QByteArray kDwgBytes = QByteArray("AC1032\0\0\0\0\0\x01\x02\x03", 14) + QByteArray(200, '\x7f');

// Serialises an empty database through the project's DXF writer. Each broken drawing below starts
// from these bytes, so a broken drawing differs from the clean one only by the inserted entity.
QByteArray cleanDrawing()
{
    auto database = OdDbDatabase::createEmpty();
    return odWriteDxfData(*database, QStringLiteral("AC1015"));
}

// A clean drawing plus a line on the undefined layer "GHOST".
QByteArray brokenDrawing()
{
    // The LINE is inserted right after the ENTITIES section name, so it becomes the first entity.
    // It runs from (0,0,0) to (1,1,0) on layer GHOST, with handle FFF0. The group codes are padded
    // to three characters, like the writer's own output.
    QByteArray text = cleanDrawing();
    const QByteArray marker = "\nENTITIES\n";
    const int at = text.indexOf(marker);
    // Without the marker the result is empty, which SetUp asserts against, so a writer change
    // cannot pass as a broken drawing.
    if (at < 0)
        return {};
    text.insert(at + marker.size(),
                "  0\nLINE\n  5\nFFF0\n  8\nGHOST\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n1.0\n 31\n0.0\n");
    return text;
}

// Missing parent folders are made first, so paths such as sub/deeper/far.dwg can be written. A
// failed open returns from this helper only, because ASSERT in a void helper does not end the
// calling test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty bytes. A missing log therefore compares as empty
// instead of failing here.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the drawing afresh from disk and lists the layer name of each model-space entity in
// iteration order. The tests use it to see that the entity survived and kept its layer.
QStringList layersOfModelSpace(const QString& path)
{
    const auto database = odReadDrawing(path);
    QStringList layers;
    const auto modelSpace = database->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    for (const OdDbObjectId& id : modelSpace->entityIds())
        layers << id.openObjectAs<OdDbEntity>()->layer();
    return layers;
}

// Opened by a heading of its own (not the connection assistant's hint of message 24).
QString summary(int repaired)
{
    // Expected closing block: messages 283, 33 and 34, each followed by a newline, with every %d
    // replaced by the count. For example, summary(1) puts 1 where %d stood. Tests match it with
    // endsWith, so it must be the log's last text.
    QString text;
    for (int number : {283, 33, 34})
        text += UtilMessage(number).replace(QLatin1String("%d"), QString::number(repaired)) + QLatin1Char('\n');
    return text;
}

class BlockFixerTest : public ::testing::Test {
protected:
    // Each test gets a fresh host with one working document and the command defined. It also
    // starts with an empty answer queue and drained command-line output, so later output checks
    // see only this test's run.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_FALSE(brokenDrawing().isEmpty());
        host::CreateHost();
        host::CloseAllDocuments();
        m_working = host::OpenDocument();
        host::DefineFunction(u"vxBlockFixer", vxfn::vxBlockFixer);
        win::ClearAnswers();
        host::TakeCommandLineOutput();
        // Top level holds one clean drawing and one broken drawing. It also has a broken one under
        // an upper-case name, the unreadable blob, and a broken one under a .txt name. One further
        // broken drawing sits a folder down, so only a subfolder run reaches it.
        writeBytes(path("clean.dwg"), cleanDrawing());
        writeBytes(path("broken.dwg"), brokenDrawing());
        writeBytes(path("CAPS.DWG"), brokenDrawing());
        writeBytes(path("binary.dwg"), kDwgBytes);
        writeBytes(path("notes.txt"), brokenDrawing());
        writeBytes(path("sub/nested.dwg"), brokenDrawing());
    }
    void TearDown() override
    {
        // Drops answers a test queued but the dialog never read, so they cannot feed the next
        // test.
        win::ClearAnswers();
        host::CloseAllDocuments();
    }

    QString path(const char* relative) const { return m_root.filePath(QString::fromLatin1(relative)); }
    // The log lies inside the walked folder but has a .txt name, which the walk leaves out, as
    // notes.txt shows.
    QString logPath() const { return path("fix.txt"); }

    host::Evaluation run(const QString& answer)
    {
        // The answer is queued before evaluation so that the dialog finds it when the command
        // opens it.
        win::QueueAnswer(answer);
        return host::Evaluate(QStringLiteral("(vxBlockFixer)"));
    }
    QString answer(bool subfolders) const
    {
        // Packs the dialog's three fields into one answer. For example, answer(true) gives
        // folder=<root>;log=<root>/fix.txt;subfolders=yes.
        return QStringLiteral("folder=%1;log=%2;subfolders=%3")
            .arg(m_root.path(), logPath(), subfolders ? QStringLiteral("yes") : QStringLiteral("no"));
    }

    QTemporaryDir m_root;
    CFxDocument* m_working = nullptr;
};

TEST_F(BlockFixerTest, WalkTakesLowerCaseDrawingExtensionsOnly)
{
    // other.dwgx is expected in the list, while CAPS.DWG and notes.txt are not. Files under sub/
    // appear only when recursing, at any depth.
    writeBytes(path("other.dwgx"), "x");
    writeBytes(path("sub/deeper/far.dwg"), "x");
    auto relative = [&](QStringList paths) {
        for (QString& p : paths)
            p = p.replace(QLatin1Char('\\'), QLatin1Char('/')).mid(m_root.path().size() + 1);
        paths.sort();
        return paths;
    };
    EXPECT_EQ(relative(vx::BlockFixerWalk(m_root.path(), false)),
              (QStringList{"binary.dwg", "broken.dwg", "clean.dwg", "other.dwgx"}));
    EXPECT_EQ(relative(vx::BlockFixerWalk(m_root.path(), true)),
              (QStringList{"binary.dwg", "broken.dwg", "clean.dwg", "other.dwgx", "sub/deeper/far.dwg", "sub/nested.dwg"}));
    // A trailing slash on the root must not change the paths produced.
    EXPECT_EQ(vx::BlockFixerWalk(m_root.path() + QStringLiteral("/"), true), vx::BlockFixerWalk(m_root.path(), true));
    EXPECT_TRUE(vx::BlockFixerWalk(QString(), true).isEmpty());
}

TEST_F(BlockFixerTest, RepairsLogsAndSavesOnlyDrawingsWithFixedErrors)
{
    // Byte snapshots taken before the run, for files that must not be rewritten.
    const QByteArray clean = readBytes(path("clean.dwg"));
    const QByteArray caps = readBytes(path("CAPS.DWG"));
    const QByteArray nested = readBytes(path("sub/nested.dwg"));
    ASSERT_EQ(layersOfModelSpace(path("broken.dwg")), QStringList{"GHOST"});

    // Without subfolders, broken.dwg is the only walked file with a fixable error, so one repair
    // is expected.
    const host::Evaluation evaluation = run(answer(false));
    EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
    EXPECT_EQ(evaluation.value, QString());

    // the missing layer is made again
    EXPECT_EQ(layersOfModelSpace(path("broken.dwg")), QStringList{"GHOST"});
    EXPECT_TRUE(odReadDrawing(path("broken.dwg"))->getLayerTableId().openObjectAs<OdDbSymbolTable>()->has(QStringLiteral("GHOST")));
    EXPECT_EQ(odReadDrawing(path("broken.dwg"))->originalFileVersion(), QStringLiteral("AC1032"));
    EXPECT_EQ(readBytes(path("clean.dwg")), clean);
    EXPECT_EQ(readBytes(path("CAPS.DWG")), caps);
    EXPECT_EQ(readBytes(path("sub/nested.dwg")), nested);
    EXPECT_EQ(readBytes(path("binary.dwg")), kDwgBytes);
    EXPECT_TRUE(evaluation.output.contains(QStringLiteral("binary.dwg")));   // reported, skipped

    const QString log = QString::fromUtf8(readBytes(logPath()));
    const QString expectedStart = QStringLiteral("broken.dwg\n");
    // The log opens with the repaired drawing's name and mentions the missing layer. Its rule line
    // is exactly 93 dashes; the 94-dash check is needed because a longer rule would also contain
    // 93.
    EXPECT_TRUE(log.startsWith(expectedStart)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("GHOST")));
    EXPECT_TRUE(log.contains(QLatin1Char('\n') + QString(93, QLatin1Char('-')) + QLatin1Char('\n')));
    EXPECT_FALSE(log.contains(QString(94, QLatin1Char('-'))));
    EXPECT_TRUE(log.endsWith(summary(1)));
    EXPECT_TRUE(evaluation.output.contains(summary(1)));
    // The working drawing is the active document again, and the others are closed.
    EXPECT_EQ(ACTIVE_DOCUMENT(), m_working);
    EXPECT_EQ(GetFxSystemServices()->documentManager()->documentCount(), 1);

    // With subfolders, the nested drawing too; the log is appended to.
    const host::Evaluation second = run(answer(true));
    EXPECT_TRUE(second.ok());
    EXPECT_TRUE(odReadDrawing(path("sub/nested.dwg"))->getLayerTableId().openObjectAs<OdDbSymbolTable>()->has(QStringLiteral("GHOST")));
    const QString appended = QString::fromUtf8(readBytes(logPath()));
    // The first run's text must survive as a prefix. The new section starts with the bare name
    // nested.dwg, not its relative path.
    EXPECT_TRUE(appended.startsWith(log));
    EXPECT_TRUE(appended.mid(log.size()).startsWith(QStringLiteral("nested.dwg\n")));
    EXPECT_TRUE(appended.endsWith(summary(1)));
}

// A line type the drawing does not define is the only error: the entity takes BYLAYER,
// and ezdxf then finds nothing to fix.
TEST_F(BlockFixerTest, RepairsADrawingWhoseOnlyErrorIsAnUndefinedLinetype)
{
    // The folder is emptied so that the drawing with the undefined linetype is the only file
    // walked.
    QDir(m_root.path()).removeRecursively();
    QDir().mkpath(m_root.path());
    QByteArray text = cleanDrawing();
    const QByteArray marker = "\nENTITIES\n";
    // A LINE on layer 0 whose linetype DASHED_GONE is not defined in the drawing.
    text.insert(text.indexOf(marker) + marker.size(),
                "  0\nLINE\n  5\nFFF0\n  8\n0\n  6\nDASHED_GONE\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n1.0\n 31\n0.0\n");
    writeBytes(path("dashed.dwg"), text);

    const host::Evaluation evaluation = run(answer(false));
    EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
    EXPECT_TRUE(evaluation.output.contains(summary(1))) << evaluation.output.toStdString();
    const auto database = odReadDrawing(path("dashed.dwg"));
    const auto modelSpace = database->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    ASSERT_EQ(modelSpace->entityIds().size(), 1u);
    // After the fix the single entity must still exist and carry no linetype name.
    EXPECT_TRUE(modelSpace->entityIds()[0].openObjectAs<OdDbEntity>()->linetype().isEmpty());
    EXPECT_TRUE(QString::fromUtf8(readBytes(logPath())).contains(QStringLiteral("DASHED_GONE")));
    QString details;
    // The ezdxf cross-check runs only where that tool is available. Otherwise the test rests on
    // the project's own reader alone.
    if (HasEzdxf()) {
        EXPECT_EQ(EzdxfAuditErrors(path("dashed.dwg"), &details), 0) << details.toStdString();
    }
}

TEST_F(BlockFixerTest, CleanDrawingsAreLeftUntouchedAndOnlyTheSummaryIsLogged)
{
    QDir(m_root.path()).removeRecursively();
    QDir().mkpath(m_root.path());
    writeBytes(path("a.dwg"), cleanDrawing());
    writeBytes(path("b.dwg"), cleanDrawing());
    const QByteArray before = readBytes(path("a.dwg"));
    const host::Evaluation evaluation = run(answer(true));
    EXPECT_TRUE(evaluation.ok());
    EXPECT_EQ(readBytes(path("a.dwg")), before);
    EXPECT_EQ(readBytes(path("b.dwg")), before);
    // With nothing repaired, the log holds only summary(0), with no per-drawing section.
    EXPECT_EQ(QString::fromUtf8(readBytes(logPath())), summary(0));
}

TEST_F(BlockFixerTest, SummaryOpensWithItsOwnHeading)
{
    const host::Evaluation evaluation = run(answer(false));
    const QString log = QString::fromUtf8(readBytes(logPath()));
    // The heading message must stand on a line of its own.
    EXPECT_TRUE(log.contains(QLatin1Char('\n') + UtilMessage(283) + QLatin1Char('\n'))) << log.toStdString();
    EXPECT_FALSE(log.contains(UtilMessage(24))) << log.toStdString();
    EXPECT_FALSE(evaluation.output.contains(UtilMessage(24))) << evaluation.output.toStdString();
}

// Read-only drawings are named and left (the owner's write bit decides, also for
// the superuser); a link to a folder above is not walked into.
TEST_F(BlockFixerTest, ReadOnlyDrawingsAndLinksToFoldersAreLeft)
{
    writeBytes(path("locked.dwg"), brokenDrawing());
    // Only read bits are set, so even a superuser run must treat the file as read-only.
    QFile::setPermissions(path("locked.dwg"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray locked = readBytes(path("locked.dwg"));
    // sub/up points back to the root, so following it would list nested.dwg a second time. The
    // count of 1 shows that the link is not walked.
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), path("sub/up")));
    EXPECT_EQ(vx::BlockFixerWalk(m_root.path(), true).filter(QStringLiteral("nested.dwg")).size(), 1);

    const host::Evaluation evaluation = run(answer(true));
    EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
    EXPECT_EQ(readBytes(path("locked.dwg")), locked);
    const QString lockedPath = m_root.path() + QStringLiteral("/locked.dwg");
    // Message 284 with %s replaced by the drawing's full path.
    EXPECT_TRUE(evaluation.output.contains(UtilMessage(284).replace(QStringLiteral("%s"), lockedPath)))
        << evaluation.output.toStdString();
    // broken.dwg and sub/nested.dwg, each once.
    EXPECT_TRUE(evaluation.output.contains(summary(2))) << evaluation.output.toStdString();
    // nested.dwg still kept its entity, so the run went on past the locked file.
    EXPECT_EQ(layersOfModelSpace(path("sub/nested.dwg")), QStringList{"GHOST"});
}

TEST_F(BlockFixerTest, DialogRefusesOkWhileAFieldIsEmpty)
{
    // Each row is one sequence of answers: a bare ok with every field empty, only the folder
    // filled, and only the log with nothing queued after it. In each case the dialog must use up
    // every answer, and no log or drawing change may follow.
    const QStringList refused[] = {
        {QStringLiteral("ok"), QStringLiteral("cancel")},
        {QStringLiteral("folder=%1").arg(m_root.path()), QStringLiteral("cancel")},
        {QStringLiteral("log=%1").arg(logPath())},   // no answer left: cancelled
    };
    const QByteArray broken = readBytes(path("broken.dwg"));
    for (const QStringList& answers : refused) {
        SCOPED_TRACE(answers.join(QLatin1Char('|')).toStdString());
        for (const QString& a : answers)
            win::QueueAnswer(a);
        const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxBlockFixer)"));
        EXPECT_TRUE(evaluation.ok());
        // No answers left shows that each refused ok made the dialog read the next answer instead
        // of closing.
        EXPECT_EQ(win::PendingAnswers(), 0);
        EXPECT_FALSE(QFile::exists(logPath()));
        EXPECT_EQ(readBytes(path("broken.dwg")), broken);
    }
}

TEST_F(BlockFixerTest, LogThatCannotBeOpenedStopsBeforeAnyDrawing)
{
    const QByteArray broken = readBytes(path("broken.dwg"));
    const QString log = path("missing/fix.txt");
    // The settings go in directly, without the dialog. The log's folder does not exist, so opening
    // it fails and -1 comes back before broken.dwg is read or written.
    EXPECT_EQ(vx::RunBlockFixer({m_root.path(), log, false}), -1);
    EXPECT_EQ(readBytes(path("broken.dwg")), broken);
    // The failing log path must be named on the command line.
    EXPECT_TRUE(host::TakeCommandLineOutput().contains(log));
}

TEST_F(BlockFixerTest, DialogShowsItsCatalogueTexts)
{
    CDlgBlockFixer dialog;
    EXPECT_EQ(dialog.windowTitle(), UtilMessage(25));
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    // Labels are compared in findChildren order, so adding a label or creating them in a different
    // order changes the expected list.
    EXPECT_EQ(labels, (QStringList{UtilMessage(26), UtilMessage(27)}));
    EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("subfolders"))->text(), UtilMessage(28));
}

}  // namespace
