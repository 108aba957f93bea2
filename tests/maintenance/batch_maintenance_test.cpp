// Batch rewrites of drawing folders (vxUpdateDWGVersion, vxAlteraVersaoDwg,
// vxalterafontes) and the folder walks they share, driven through the host as
// the add-in calls them. Fixtures are small drawings written by the project's
// own writer into a temporary folder; a DWG binary stands for an unreadable file.
#include "platform/host/HostKernel.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbTextStyleTableRecord.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Process.h"
#include "platform/win/ShellExecute.h"
#include "src/maintenance/BatchMaintenance.h"
#include "src/module/Handlers.h"
#include "src/settings/Messages.h"
#include "src/settings/Settings.h"
#include "tests/support/EzdxfAudit.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A 14-byte head, whose explicit length keeps the NUL bytes, then 200 bytes of 0x7f. It has a
// drawing's extension but no batch may write it, so tests compare it byte for byte.
const QByteArray kDwgBytes = QByteArray("AC1032\0\0\0\0\0\x01\x02\x03", 14) + QByteArray(200, '\x7f');
// A file with a drawing's name that no reader takes.
const QByteArray kUnreadableBytes = "\x01 neither DXF nor DWG\n";

// A drawing of the given version with a second text style in a TrueType font.
void writeDrawing(const QString& path, const QString& version = QStringLiteral("AC1015"))
{
    // Parent folders are made first, so paths such as "lib/sub/b.dwg" can be written directly.
    QDir().mkpath(QFileInfo(path).path());
    auto database = OdDbDatabase::createEmpty();
    auto styles = database->getTextStyleTableId().openObjectAs<OdDbSymbolTable>(OdDb::kForWrite);
    auto style = OdDbTextStyleTableRecord::createObject();
    style->setName(QStringLiteral("NOTAS"));
    style->setFileName(QStringLiteral("times.ttf"));
    styles->add(style);
    // The font is set after the style is added to the table. typefacesOf reads typeface, bold,
    // italic, charset and pitch back in this order, so an untouched drawing gives originalFaces
    // and a rewritten one gives "Arial/0/0/0/0".
    style->setFont(QStringLiteral("Times New Roman"), true, true, 1, 18);
    style.release();
    styles.release();
    odWriteDrawing(*database, path, version);
}

// Declared ahead because writeMaintenanceDrawing, defined before it, writes through it.
void writeBytes(const QString& path, const QByteArray& bytes);

// A drawing for vxFixBlocks: an unused layer SPARE, a line from (0,0) to (4,2),
// and a line on the undefined layer GHOST for the audit to fix.
void writeMaintenanceDrawing(const QString& path)
{
    auto database = OdDbDatabase::createEmpty();
    auto layer = OdDbLayerTableRecord::createObject();
    layer->setName(QStringLiteral("SPARE"));
    database->getLayerTableId().openObjectAs<OdDbSymbolTable>(OdDb::kForWrite)->add(layer);
    layer.release();
    auto line = OdDbLine::createObject();
    line->setEndPoint({4, 2, 0});
    database->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(line);
    line.release();
    // The file is DXF text whatever its extension; tests store it under .dwg names. The GHOST line
    // is spliced in as text, right after "\nENTITIES\n" so it is the first entity, because GHOST
    // has no layer record. It carries handle FFF0, which the vxFixBlocks test looks for.
    QByteArray text = odWriteDxfData(*database, QStringLiteral("AC1015"));
    const QByteArray marker = "\nENTITIES\n";
    text.insert(text.indexOf(marker) + marker.size(),
                "  0\nLINE\n  5\nFFF0\n  8\nGHOST\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n1.0\n 31\n0.0\n");
    writeBytes(path, text);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A settings file holding only the given entries.
void writeSettings(const QString& programData, const QList<QPair<QString, QString>>& entries)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OEREG>\n<registros>\n";
    for (const auto& [key, value] : entries)
        xml += "<registro key=\"" + key.toUtf8() + "\" value=\"" + value.toUtf8() + "\"/>\n";
    xml += "</registros>\n</OEREG>\n";
    // The file is written at the path under programData that the PROGRAMDATA variable of the
    // fixture points to.
    writeBytes(programData + QStringLiteral("/OE/OEREG2022SP0.xml"), xml);
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString versionOf(const QString& path)
{
    // originalFileVersion is the version the file was read in, so after a batch it shows the
    // version the batch saved.
    return odReadDrawing(path)->originalFileVersion();
}

QStringList typefacesOf(const QString& path)
{
    // Gives one string per text style, in table order. For example, a style in Arial with every
    // flag off gives "Arial/0/0/0/0".
    const auto database = odReadDrawing(path);
    QStringList faces;
    const auto styles = database->getTextStyleTableId().openObjectAs<OdDbSymbolTable>();
    for (const OdDbObjectId& id : styles->recordIds()) {
        const auto font = id.openObjectAs<OdDbTextStyleTableRecord>()->font();
        faces << QStringLiteral("%1/%2/%3/%4/%5").arg(font.typeface).arg(font.bold).arg(font.italic)
                     .arg(font.charset).arg(font.pitchAndFamily);
    }
    return faces;
}

QStringList relativeSorted(const QStringList& paths, const QString& root)
{
    QStringList relative;
    // Backslashes become "/" first, since the listing walk joins with "\". Then the root and one
    // separator are cut off. For example, root "/t" and path "/t\sub\d.dwg" give "sub/d.dwg".
    // Sorting makes walk order irrelevant.
    for (QString path : paths)
        relative << path.replace(QLatin1Char('\\'), QLatin1Char('/')).mid(root.size() + 1);
    relative.sort();
    return relative;
}

// Besides the host setup, the fixture swaps the exit handler and the shell launcher for recorders,
// so a host restart is recorded instead of performed. TearDown puts the previous ones back.
class BatchMaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(m_programData.isValid());
        host::CreateHost();
        host::CloseAllDocuments();
        host::OpenDocument();
        host::DefineFunction(u"vxUpdateDWGVersion", vxfn::vxUpdateDWGVersion);
        host::DefineFunction(u"vxAlteraVersaoDwg", vxfn::vxAlteraVersaoDwg);
        host::DefineFunction(u"vxalterafontes", vxfn::vxalterafontes);
        host::DefineFunction(u"vxFixBlocks", vxfn::vxFixBlocks);
        win::ClearAnswers();
        host::TakeCommandLineOutput();
        // Each exit code is appended to m_exits instead of ending the test process.
        m_previousExit = win::SetExitHandler([this](int code) { m_exits << code; });
        m_previousLauncher = win::SetShellLauncher([this](const win::ShellRequest& request) {
            m_launches.push_back(request);
            return true;
        });
    }
    void TearDown() override
    {
        win::SetExitHandler(m_previousExit);
        win::SetShellLauncher(m_previousLauncher);
        win::ClearAnswers();
        host::CloseAllDocuments();
    }

    QString path(const QString& relative) const { return m_root.filePath(relative); }

    QTemporaryDir m_root;
    QTemporaryDir m_programData;
    // Declared after m_programData, so by member order it is built once that folder's path exists.
    ScopedEnvironmentVariable m_programDataVariable{"PROGRAMDATA", m_programData.path()};
    QList<int> m_exits;
    std::vector<win::ShellRequest> m_launches;
    win::ExitHandler m_previousExit;
    win::ShellLauncher m_previousLauncher;
};

TEST_F(BatchMaintenanceTest, WalksTakeTheirOwnDrawings)
{
    for (const char* name : {"a.dwg", "B.DWG", "c.dxf", "notes.dwg.bak", "sub/d.dwg", "sub/E.Dwg", "sub/deeper/f.dwg"})
        writeBytes(path(QString::fromLatin1(name)), "x");
    QDir().mkpath(path(QStringLiteral("folder.dwg")));   // a directory is never a drawing
    const QString root = m_root.path();

    // The flat walk reads the top folder only and takes the extension in any case, but never c.dxf
    // or notes.dwg.bak.
    EXPECT_EQ(relativeSorted(vx::FlatDrawingWalk(root), root), (QStringList{"B.DWG", "a.dwg"}));
    // The tree walk goes to every depth but takes only the lower-case ".dwg", so B.DWG and
    // sub/E.Dwg are left out.
    EXPECT_EQ(relativeSorted(vx::TreeDrawingWalk(root), root), (QStringList{"a.dwg", "sub/d.dwg", "sub/deeper/f.dwg"}));

    // The listing walk goes to every depth and takes any case of the extension.
    const QStringList listing = vx::ListingDrawingWalk(root);
    EXPECT_EQ(relativeSorted(listing, root),
              (QStringList{"B.DWG", "a.dwg", "sub/E.Dwg", "sub/d.dwg", "sub/deeper/f.dwg"}));
    // The folder's own drawings come before those of its subfolders, and a
    // subfolder's before its own subfolder's.
    ASSERT_EQ(listing.size(), 5);
    EXPECT_EQ(relativeSorted(listing.mid(0, 2), root), (QStringList{"B.DWG", "a.dwg"}));
    EXPECT_EQ(relativeSorted(listing.mid(4), root), (QStringList{"sub/deeper/f.dwg"}));
    // Paths are built with "\" as the add-in builds them.
    EXPECT_TRUE(listing.first().startsWith(root + QStringLiteral("\\")));

    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(vx::FlatDrawingWalk(path(QStringLiteral("missing"))).isEmpty());
    // A folder given with a separator at its end builds the same paths.
    EXPECT_EQ(vx::TreeDrawingWalk(root + QStringLiteral("/")), vx::TreeDrawingWalk(root));
    EXPECT_EQ(vx::ListingDrawingWalk(root + QStringLiteral("\\")), listing);
    // An empty folder names no folder (never the file system's root).
    EXPECT_TRUE(vx::FlatDrawingWalk(QString()).isEmpty());
    EXPECT_TRUE(vx::TreeDrawingWalk(QString()).isEmpty());
    EXPECT_TRUE(vx::ListingDrawingWalk(QString()).isEmpty());
}

// A link to a folder above would walk the same drawings again and again; links
// to folders are left, links to drawings taken.
TEST_F(BatchMaintenanceTest, WalksDoNotFollowLinksToFolders)
{
    writeDrawing(path(QStringLiteral("lib/a.dwg")));
    writeDrawing(path(QStringLiteral("lib/sub/b.dwg")));
    writeDrawing(path(QStringLiteral("elsewhere/c.dwg")));
    // The "here" and "up" links point back into the tree, and "linked" points to another folder;
    // only the file link lib/c.dwg should be taken.
    ASSERT_TRUE(QFile::link(QStringLiteral("."), path(QStringLiteral("lib/here"))));
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), path(QStringLiteral("lib/sub/up"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral("lib/linked"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere/c.dwg")), path(QStringLiteral("lib/c.dwg"))));
    const QString lib = path(QStringLiteral("lib"));

    EXPECT_EQ(relativeSorted(vx::TreeDrawingWalk(lib), lib), (QStringList{"a.dwg", "c.dwg", "sub/b.dwg"}));
    EXPECT_EQ(relativeSorted(vx::ListingDrawingWalk(lib), lib), (QStringList{"a.dwg", "c.dwg", "sub/b.dwg"}));

    // Each drawing of the library is rewritten once.
    host::SetVariable(QStringLiteral("*DIRETORIO_REDE*"), lib);
    const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxAlteraVersaoDwg)"));
    EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
    EXPECT_EQ(evaluation.output.count(QStringLiteral("\nSAVE FILE SUCESS!\n")), 3) << evaluation.output.toStdString();
}

// A read-only drawing is named and left as it is, by every batch, also when the
// batch runs as the superuser (who could write it). So is a DWG file, which is never
// written, before it is read: it does not end the batch that stops at a failure.
TEST_F(BatchMaintenanceTest, ReadOnlyDrawingsAreNamedAndLeftAsTheyAre)
{
    const QString lib = path(QStringLiteral("lib"));
    writeSettings(m_programData.path(), {{QStringLiteral("NetworkVX"), lib}});
    host::SetVariable(QStringLiteral("*DIRETORIO_REDE*"), lib);
    const QString locked = path(QStringLiteral("lib/locked.dwg"));
    const QString open = path(QStringLiteral("lib/open.dwg"));
    writeBytes(path(QStringLiteral("lib/binary.dwg")), kDwgBytes);
    const struct {
        const char* call;
        const char* answer;
    } cases[] = {
        {"(vxUpdateDWGVersion)", "folder"}, {"(vxAlteraVersaoDwg)", nullptr}, {"(vxalterafontes)", nullptr},
        {"(vxFixBlocks)", nullptr},
    };
    // vxUpdateDWGVersion asks for its folder, so lib is queued as the answer. The other batches
    // find lib through *DIRETORIO_REDE* or the NetworkVX setting.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // The previous round left locked.dwg read-only, so write bits are given back before it is
        // written again.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner);
        writeMaintenanceDrawing(locked);
        // open.dwg is rewritten in AC1015 each round, so finding AC1032 afterwards shows that this
        // batch, not an earlier one, saved it.
        writeMaintenanceDrawing(open);
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const QByteArray before = readBytes(locked);
        if (c.answer)
            win::QueueAnswer(lib);

        const host::Evaluation evaluation = host::Evaluate(QString::fromLatin1(c.call));
        EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
        EXPECT_EQ(readBytes(locked), before);
        EXPECT_EQ(readBytes(path(QStringLiteral("lib/binary.dwg"))), kDwgBytes);
        for (const char* name : {"/locked.dwg", "/binary.dwg"})
            EXPECT_TRUE(evaluation.output.contains(UtilMessage(284).replace(QStringLiteral("%s"), lib + QLatin1String(name))))
                << evaluation.output.toStdString();
        EXPECT_EQ(versionOf(open), QStringLiteral("AC1032"));   // the batch went on
    }
}

TEST_F(BatchMaintenanceTest, UpdateVersionRewritesTheChosenFolderOnly)
{
    writeDrawing(path(QStringLiteral("r2000.dwg")), QStringLiteral("AC1015"));
    writeDrawing(path(QStringLiteral("R12.DWG")), QStringLiteral("AC1009"));
    writeDrawing(path(QStringLiteral("current.dwg")), QStringLiteral("AC1032"));
    writeDrawing(path(QStringLiteral("sub/nested.dwg")), QStringLiteral("AC1015"));
    writeBytes(path(QStringLiteral("binary.dwg")), kDwgBytes);
    // The current format is rewritten all the same: its bytes change from a stamp we put in.
    const QByteArray current = readBytes(path(QStringLiteral("current.dwg")));
    // An extra newline is appended so that a rewrite of a drawing already in the current format
    // shows as changed bytes.
    writeBytes(path(QStringLiteral("current.dwg")), current + "\n");

    win::QueueAnswer(m_root.path());
    const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxUpdateDWGVersion)"));
    EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
    EXPECT_EQ(evaluation.value, QString());

    for (const char* name : {"r2000.dwg", "R12.DWG", "current.dwg"}) {
        const QString file = path(QString::fromLatin1(name));
        SCOPED_TRACE(name);
        EXPECT_EQ(versionOf(file), QStringLiteral("AC1032"));
        // Each rewritten file is printed on its own line, joined to the chosen folder with "/".
        EXPECT_TRUE(evaluation.output.contains(QStringLiteral("\n") + m_root.path() + QStringLiteral("/") + QString::fromLatin1(name)));
    }
    EXPECT_EQ(EzdxfAuditErrors(path(QStringLiteral("R12.DWG"))), 0);
    EXPECT_NE(readBytes(path(QStringLiteral("current.dwg"))), current + "\n");
    // vxUpdateDWGVersion does not go into subfolders, so sub/nested.dwg keeps its version.
    EXPECT_EQ(versionOf(path(QStringLiteral("sub/nested.dwg"))), QStringLiteral("AC1015"));
    // The binary drawing is reported and left exactly as it was.
    EXPECT_EQ(readBytes(path(QStringLiteral("binary.dwg"))), kDwgBytes);
    EXPECT_TRUE(evaluation.output.contains(QStringLiteral("binary.dwg")));
    EXPECT_TRUE(evaluation.output.endsWith(QStringLiteral("\n\n")));
    // The four files are r2000.dwg, R12.DWG, current.dwg and binary.dwg; any fifth file would be
    // left over from the rewrite.
    EXPECT_EQ(QDir(m_root.path()).entryList(QDir::Files).size(), 4);   // no temporary files left
}

TEST_F(BatchMaintenanceTest, UpdateVersionCancelledDoesNothing)
{
    writeDrawing(path(QStringLiteral("r2000.dwg")));
    win::QueueAnswer(QStringLiteral("cancel"));
    const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxUpdateDWGVersion)"));
    EXPECT_TRUE(evaluation.ok());
    EXPECT_FALSE(evaluation.output.contains(QStringLiteral("r2000")));
    // A cancelled dialog names no file and leaves no trailing blank line, which only a finished
    // batch prints.
    EXPECT_FALSE(evaluation.output.endsWith(QStringLiteral("\n\n")));
    EXPECT_EQ(versionOf(path(QStringLiteral("r2000.dwg"))), QStringLiteral("AC1015"));
}

TEST_F(BatchMaintenanceTest, LibraryRewritesReportEachDrawingAndRestartTheHost)
{
    writeSettings(m_programData.path(), {{QStringLiteral("Location"), QStringLiteral("/opt/host")}});
    writeDrawing(path(QStringLiteral("lib/a.dwg")));
    writeDrawing(path(QStringLiteral("lib/sub/b.dwg")));
    writeBytes(path(QStringLiteral("lib/sub/broken.dwg")), kUnreadableBytes);
    host::SetVariable(QStringLiteral("*DIRETORIO_REDE*"), path(QStringLiteral("lib")));
    const QStringList originalFaces = typefacesOf(path(QStringLiteral("lib/a.dwg")));

    const struct {
        const char* call;
        bool fonts;
    } cases[] = {{"(vxAlteraVersaoDwg)", false}, {"(vxalterafontes)", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        m_exits.clear();
        m_launches.clear();
        // Both drawings are written again in AC1015 each round, since the previous round rewrote
        // them.
        writeDrawing(path(QStringLiteral("lib/a.dwg")));
        writeDrawing(path(QStringLiteral("lib/sub/b.dwg")));
        const host::Evaluation evaluation = host::Evaluate(QString::fromLatin1(c.call));
        EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
        EXPECT_EQ(evaluation.output.count(QStringLiteral("\nSAVE FILE SUCESS!\n")), 2);
        // The unreadable broken.dwg counts as exactly one save error and keeps its bytes, while
        // the batch goes on past it.
        EXPECT_EQ(evaluation.output.count(QStringLiteral("\nSAVE FILE ERROR!\n")), 1);
        EXPECT_EQ(readBytes(path(QStringLiteral("lib/sub/broken.dwg"))), kUnreadableBytes);
        for (const char* name : {"lib/a.dwg", "lib/sub/b.dwg"}) {
            const QString file = path(QString::fromLatin1(name));
            EXPECT_EQ(versionOf(file), QStringLiteral("AC1032"));
            if (c.fonts) {
                for (const QString& face : typefacesOf(file))
                    EXPECT_EQ(face, QStringLiteral("Arial/0/0/0/0"));
            } else {
                EXPECT_EQ(typefacesOf(file), originalFaces);
            }
        }
        EXPECT_EQ(EzdxfAuditErrors(path(QStringLiteral("lib/a.dwg"))), 0);
        // The box comes after the batch, then the host starts anew and this one ends.
        EXPECT_GT(evaluation.output.indexOf(UtilMessage(51)), evaluation.output.lastIndexOf(QStringLiteral("SAVE FILE")));
        // After the batch, the host executable is launched once from the Location folder with no
        // parameters, and exit code 0 is then recorded.
        ASSERT_EQ(m_launches.size(), 1u);
        EXPECT_EQ(m_launches[0].file, win::HostExecutablePath());
        EXPECT_EQ(m_launches[0].directory, QStringLiteral("/opt/host"));
        EXPECT_TRUE(m_launches[0].parameters.isEmpty());
        EXPECT_EQ(m_exits, QList<int>{0});
    }
}

TEST_F(BatchMaintenanceTest, EmptyLibraryFolderStillShowsTheBoxAndRestarts)
{
    writeDrawing(path(QStringLiteral("a.dwg")));
    // An empty string and a non-string value for the library folder both give no drawings, yet
    // message 51 and the restart still follow.
    for (const QVariant& value : {QVariant(QString()), QVariant(12)}) {
        m_exits.clear();
        m_launches.clear();
        host::SetVariable(QStringLiteral("*DIRETORIO_REDE*"), value);
        const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxalterafontes)"));
        EXPECT_TRUE(evaluation.ok());
        EXPECT_FALSE(evaluation.output.contains(QStringLiteral("SAVE FILE")));
        EXPECT_TRUE(evaluation.output.contains(UtilMessage(51)));
        EXPECT_EQ(m_launches.size(), 1u);
        EXPECT_EQ(m_exits, QList<int>{0});
    }
    // a.dwg lies in the temporary root, not in any library, and keeps AC1015 after both runs.
    EXPECT_EQ(versionOf(path(QStringLiteral("a.dwg"))), QStringLiteral("AC1015"));
}

TEST_F(BatchMaintenanceTest, HostIsLeftRunningWhenItCannotBeStartedAgain)
{
    // A launcher that reports failure must keep the host running, so no exit is recorded. TearDown
    // restores the fixture's launcher.
    win::SetShellLauncher([](const win::ShellRequest&) { return false; });
    const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxAlteraVersaoDwg)"));
    EXPECT_TRUE(evaluation.ok());
    EXPECT_TRUE(m_exits.isEmpty());
}

TEST_F(BatchMaintenanceTest, FixBlocksZoomsPurgesAuditsAndRewritesTheNetworkTree)
{
    writeSettings(m_programData.path(), {{QStringLiteral("NetworkVX"), path(QStringLiteral("net"))}});
    writeMaintenanceDrawing(path(QStringLiteral("net/a.dwg")));
    writeMaintenanceDrawing(path(QStringLiteral("net/sub/b.dwg")));
    writeMaintenanceDrawing(path(QStringLiteral("net/c.dxf")));
    const QByteArray other = readBytes(path(QStringLiteral("net/c.dxf")));
    ASSERT_TRUE(odReadDrawing(path(QStringLiteral("net/a.dwg")))->getLayerTableId()
                    .openObjectAs<OdDbSymbolTable>()->has(QStringLiteral("SPARE")));

    const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxFixBlocks)"));
    EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
    EXPECT_EQ(evaluation.value, QString());
    const QString base = path(QStringLiteral("net")) + QStringLiteral("/");
    // a.dwg must be printed before sub/b.dwg, each on its own line, and the output must end with
    // message 233.
    const int first = evaluation.output.indexOf(QStringLiteral("\n") + base + QStringLiteral("a.dwg\n"));
    const int second = evaluation.output.indexOf(QStringLiteral("\n") + base + QStringLiteral("sub/b.dwg\n"));
    EXPECT_GE(first, 0);
    EXPECT_GT(second, first);
    EXPECT_TRUE(evaluation.output.endsWith(QStringLiteral("\n") + UtilMessage(233) + QStringLiteral("\n")));

    for (const char* name : {"net/a.dwg", "net/sub/b.dwg"}) {
        SCOPED_TRACE(name);
        const QString file = path(QString::fromLatin1(name));
        const auto database = odReadDrawing(file);
        EXPECT_EQ(database->originalFileVersion(), QStringLiteral("AC1032"));
        // The unused layer SPARE is purged.
        EXPECT_FALSE(database->getLayerTableId().openObjectAs<OdDbSymbolTable>()->has(QStringLiteral("SPARE")));
        const auto modelSpace = database->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
        // The line on the undefined layer keeps it, made again by the audit; the other
        // line stays on "0".
        QStringList others;
        for (const OdDbObjectId& id : modelSpace->entityIds()) {
            const QString layer = id.openObjectAs<OdDbEntity>()->layer();
            if (id.handle() == OdDbHandle(uint64_t(0xFFF0)))
                EXPECT_EQ(layer, QStringLiteral("GHOST"));
            else
                others << layer;
        }
        EXPECT_EQ(others, QStringList{QStringLiteral("0")});
        // The audit makes a layer record for GHOST again, and the line keeps that layer instead of
        // being moved.
        EXPECT_TRUE(database->getLayerTableId().openObjectAs<OdDbSymbolTable>()->has(QStringLiteral("GHOST")));
        // The stored view shows the extents: centre (2,1), height 2.
        const QVariantList centre = database->getSysVar(QStringLiteral("VIEWCTR")).toList();
        ASSERT_GE(centre.size(), 2);
        EXPECT_DOUBLE_EQ(centre[0].toDouble(), 2.0);
        EXPECT_DOUBLE_EQ(centre[1].toDouble(), 1.0);
        EXPECT_DOUBLE_EQ(database->getSysVar(QStringLiteral("VIEWSIZE")).toDouble(), 2.0);
        EXPECT_EQ(EzdxfAuditErrors(file), 0);
    }
    EXPECT_EQ(readBytes(path(QStringLiteral("net/c.dxf"))), other);
    OdDbDatabase& working = *ACTIVE_DOCUMENT()->database();
    // The batch leaves these two values set in the working document.
    EXPECT_EQ(working.getSysVar(QStringLiteral("THUMBSIZE")).toInt(), 2);
    EXPECT_EQ(working.getSysVar(QStringLiteral("CMDECHO")).toInt(), 0);
}

TEST_F(BatchMaintenanceTest, FixBlocksStopsAtTheFirstFailure)
{
    writeSettings(m_programData.path(), {{QStringLiteral("NetworkVX"), path(QStringLiteral("net"))}});
    // unreadable.dwg sits in the top folder, so the walk reaches it before sub/later.dwg. The
    // batch stops there: later.dwg is neither named nor written, and the output ends with message
    // 234 instead of 233.
    writeBytes(path(QStringLiteral("net/unreadable.dwg")), kUnreadableBytes);
    writeMaintenanceDrawing(path(QStringLiteral("net/sub/later.dwg")));
    const QByteArray later = readBytes(path(QStringLiteral("net/sub/later.dwg")));

    const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxFixBlocks)"));
    EXPECT_TRUE(evaluation.ok());
    EXPECT_EQ(readBytes(path(QStringLiteral("net/unreadable.dwg"))), kUnreadableBytes);
    EXPECT_EQ(readBytes(path(QStringLiteral("net/sub/later.dwg"))), later);
    EXPECT_FALSE(evaluation.output.contains(QStringLiteral("later.dwg")));
    EXPECT_TRUE(evaluation.output.endsWith(QStringLiteral("\n") + UtilMessage(234) + QStringLiteral("\n")));
    EXPECT_FALSE(evaluation.output.contains(UtilMessage(233)));
}

}  // namespace
