// Layer export (vxexportalayer, vxexportalayerdxf) and vxchamalayer, driven
// through the host as the add-in's Lisp code calls them. Exported files are
// checked with ezdxf: no audit errors, exactly the expected entities and block
// definitions, the version SAVEFILTERINDEX asks for.
#include "platform/host/HostKernel.h"
#include "platform/host/ProjectPages.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "src/maintenance/LayerExport.h"
#include "src/module/Handlers.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The drawing that SetUp opens for every fixture test, and that the refusal tests copy. The entity
// and block names expected below are what exports of its layers FL1 and FL2 must contain.
const QString kFixture = QStringLiteral(VX_SOURCE_DIR "/tests/maintenance/layer_export_drawing.dxf");

// Result of one ezdxf pass. errors starts at -1, so a script that fails, prints nothing or leaves
// out the key never satisfies a check for 0 errors.
struct Inspection {
    int errors = -1;
    QString version;
    QStringList entities;
    QStringList blocks;
};

// Runs the inspection script on path and reads one JSON object from its standard output. The exit
// status is not checked. On a crash, or after the 60-second wait runs out, the output is not a
// JSON object, so version and both lists stay empty, errors stays -1, and every comparison in the
// callers fails rather than passes.
Inspection inspectWithEzdxf(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VX_SOURCE_DIR "/tests/maintenance/layer_export_inspect.py"), path});
    python.waitForFinished(60000);
    const QJsonObject json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    Inspection result;
    // toInt(-1) keeps the -1 marker when errors is missing or is not a number.
    result.errors = json.value(QStringLiteral("errors")).toInt(-1);
    result.version = json.value(QStringLiteral("version")).toString();
    for (const QJsonValue& v : json.value(QStringLiteral("entities")).toArray())
        result.entities << v.toString();
    for (const QJsonValue& v : json.value(QStringLiteral("blocks")).toArray())
        result.blocks << v.toString();
    return result;
}

// Turns text into a Lisp string literal: it wraps the text in double quotes and puts a backslash
// before each double quote inside, so the text a"b becomes "a\"b". Other characters pass through
// unchanged.
QString lispText(const QString& text)
{
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\\\"")) + QLatin1Char('"');
}

class LayerExportTest : public ::testing::Test {
protected:
    // Each test starts from a fresh host with only the fixture open, so a drawing, layer state or
    // current layer changed by an earlier test cannot carry over. The three functions are then
    // bound to their handlers so host::Evaluate can call them by name. The ASSERT on the temporary
    // folder stops the test before anything is written if no folder could be made.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        host::CreateHost();
        host::CloseAllDocuments();
        m_document = host::OpenDocument(kFixture);
        host::DefineFunction(u"vxexportalayer", vxfn::vxexportalayer);
        host::DefineFunction(u"vxexportalayerdxf", vxfn::vxexportalayerdxf);
        host::DefineFunction(u"vxchamalayer", vxfn::vxchamalayer);
        host::TakeCommandLineOutput();
    }
    // Closes every drawing, including any that a test opened on top of the fixture.
    void TearDown() override { host::CloseAllDocuments(); }

    QString outputPath(const QString& name) const { return m_folder.filePath(name); }
    // Database of the fixture document, valid between SetUp and TearDown.
    OdDbDatabase& database() const { return *m_document->database(); }

    QTemporaryDir m_folder;
    CFxDocument* m_document = nullptr;
};

// Compared with EXPECT_EQ on QStringList, so the order counts as well as membership. The export of
// the base layer alone must list exactly these four entities and three block definitions.
const QStringList kBaseLayerEntities = {"line on FL1", "relay K1", "motor M1", "text on FL1"};
const QStringList kBaseLayerBlocks = {"K-REL", "MOTOR", "ROTOR"};
// With the page part, four more entities and four more blocks appear; these come from the
// companion layers that CompanionLayers derives from FL1 (FL1$DE, FL1$SELO, FL1$FORMATO).
const QStringList kPageEntities = {"line on FL1", "relay K1", "motor M1", "page frame", "text on FL1",
                                   "frame", "title block", "sheet reference"};
const QStringList kPageBlocks = {"DE_SETA", "FORMATO_A3", "K-REL", "MOTOR", "PAGINA_A3", "ROTOR", "SELO_PADRAO"};

// One Lisp call, with the exact entities and block definitions its output file must hold.
struct ExportCase {
    const char* call;   // the Lisp call, with %1 for the output path
    QStringList entities;
    QStringList blocks;
};

TEST_F(LayerExportTest, WritesExactlyTheLayersEntitiesAndTheBlocksTheyUse)
{
    // The third argument decides the page part. For vxexportalayer, 0 counts as true because only
    // nil is false in Lisp. The FL2 case shows that the block list is limited to the definitions
    // the written entities use.
    const ExportCase cases[] = {
        // A layer argument with "$" and more: only the base layer; nil leaves out the page frame.
        {"(vxexportalayerdxf %1 \"FL1$NOTAS\" nil)", kBaseLayerEntities, kBaseLayerBlocks},
        {"(vxexportalayerdxf %1 \"FL1\" nil)", kBaseLayerEntities, kBaseLayerBlocks},
        // withPage: the companion layers and the page blocks too; absent counts as true.
        {"(vxexportalayerdxf %1 \"FL1\" T)", kPageEntities, kPageBlocks},
        {"(vxexportalayerdxf %1 \"FL1$SELO\")", kPageEntities, kPageBlocks},
        {"(vxexportalayer %1 \"FL1\" 0)", kPageEntities, kPageBlocks},
        {"(vxexportalayer %1 \"FL2\" nil)", {"relay K2", "line on FL2"}, {"K-REL"}},
    };
    // n numbers the files export1.dxf, export2.dxf and so on, so each case inspects a file that
    // only its own call wrote.
    int n = 0;
    for (const ExportCase& c : cases) {
        const QString path = outputPath(QStringLiteral("export%1.dxf").arg(++n));
        // Puts the quoted path in place of %1, giving for example (vxexportalayerdxf
        // "<folder>/export1.dxf" "FL1" nil).
        const QString call = QString::fromLatin1(c.call).arg(lispText(path));
        SCOPED_TRACE(call.toStdString());
        const host::Evaluation evaluation = host::Evaluate(call);
        EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
        EXPECT_EQ(evaluation.value, QString());  // no value
        // Stops the loop here, because inspecting a missing file would only report -1 errors and
        // empty lists.
        ASSERT_TRUE(QFile::exists(path));
        const Inspection seen = inspectWithEzdxf(path);
        EXPECT_EQ(seen.errors, 0);
        EXPECT_EQ(seen.entities, c.entities);
        EXPECT_EQ(seen.blocks, c.blocks);
    }
}

// Sets SAVEFILTERINDEX before each export and checks the version written against the table in the
// next test: indices 4, 5 and 8 pick their own entries, while 0 and 9 both give the default.
TEST_F(LayerExportTest, VersionFollowsSaveFilterIndex)
{
    const struct {
        int index;
        const char* version;
    } cases[] = {{4, "AC1018"}, {0, "AC1032"}, {9, "AC1032"}, {5, "AC1015"}, {8, "AC1009"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(database().setSysVar(QStringLiteral("SAVEFILTERINDEX"), c.index));
        const QString path = outputPath(QStringLiteral("version%1.dxf").arg(c.index));
        host::Evaluate(QStringLiteral("(vxexportalayerdxf %1 \"FL1\")").arg(lispText(path)));
        const Inspection seen = inspectWithEzdxf(path);
        EXPECT_EQ(seen.version, QLatin1String(c.version));
        EXPECT_EQ(seen.errors, 0);
        // odReadDrawing must report the same version as ezdxf, so the written file is also read
        // back by the host's own reader.
        EXPECT_EQ(odReadDrawing(path)->originalFileVersion(), QLatin1String(c.version));
    }
}

// Indices 0 to 9 map in order onto the expected list. Index 9, -1 and an empty QVariant all give
// the same version as index 0, so values outside the table fall back rather than fail.
TEST(SaveFilterIndexTable, MapsEveryFilterAndFallsBackTo2018)
{
    const QStringList expected = {"AC1032", "AC1027", "AC1024", "AC1021", "AC1018",
                                  "AC1015", "AC1014", "AC1012", "AC1009", "AC1032"};
    for (int index = 0; index < expected.size(); ++index)
        EXPECT_EQ(vx::FormatForSaveFilterIndex(index), expected[index]) << index;
    EXPECT_EQ(vx::FormatForSaveFilterIndex(-1), QStringLiteral("AC1032"));
    EXPECT_EQ(vx::FormatForSaveFilterIndex(QVariant()), QStringLiteral("AC1032"));
}

// PageBaseLayer splits at "$" and keeps the first non-empty piece; "$$FL1$SELO" gives the pieces
// "", "", "FL1", "SELO" and therefore FL1. CompanionLayers appends $DE, $SELO and $FORMATO to the
// base, in that order.
TEST(PageLayers, BaseLayerIsTheFirstNonEmptyPieceAtDollar)
{
    EXPECT_EQ(host::PageBaseLayer(QStringLiteral("FL1$NOTAS$X")), QStringLiteral("FL1"));
    EXPECT_EQ(host::PageBaseLayer(QStringLiteral("$$FL1$SELO")), QStringLiteral("FL1"));
    EXPECT_EQ(host::PageBaseLayer(QStringLiteral("FL1")), QStringLiteral("FL1"));
    EXPECT_EQ(host::CompanionLayers(QStringLiteral("B")),
              QStringList({QStringLiteral("B$DE"), QStringLiteral("B$SELO"), QStringLiteral("B$FORMATO")}));
}

// Each call leaves something out: an empty layer name, an empty path, no layer at all, and a
// number where the layer name goes. Every call must still evaluate without a Lisp error and create
// no file. All four share one path, so a file left by any of them also fails every later check.
TEST_F(LayerExportTest, MissingOrEmptyArgumentsWriteNothing)
{
    const QString path = outputPath(QStringLiteral("none.dxf"));
    for (const QString& call : {QStringLiteral("(vxexportalayerdxf %1 \"\")"), QStringLiteral("(vxexportalayer \"\" \"FL1\")"),
                                QStringLiteral("(vxexportalayerdxf %1)"), QStringLiteral("(vxexportalayerdxf %1 7)")}) {
        const host::Evaluation evaluation = host::Evaluate(call.arg(lispText(path)));
        EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
        EXPECT_FALSE(QFile::exists(path)) << call.toStdString();
    }
}

// The parent folder does not exist, so the write fails. The failure must reach the command line as
// text, and no file may appear.
TEST_F(LayerExportTest, UnwritableTargetIsReportedAndLeavesNoFile)
{
    const QString path = outputPath(QStringLiteral("no-such-folder/out.dxf"));
    const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxexportalayerdxf %1 \"FL1\")").arg(lispText(path)));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(evaluation.output.trimmed().isEmpty());
}

// The inner scope ends the write access to FL2 before vxchamalayer runs. Afterwards the layer must
// be thawed, unlocked, turned on and made current, while the call itself answers nil.
TEST_F(LayerExportTest, ChamaLayerMakesAFrozenLockedLayerUsableAndCurrent)
{
    {
        auto layers = database().getLayerTableId().openObjectAs<OdDbLayerTable>();
        auto layer = layers->getAt(QStringLiteral("FL2")).openObjectAs<OdDbLayerTableRecord>(OdDb::kForWrite);
        layer->setIsFrozen(true);
        layer->setIsLocked(true);
        layer->setIsOff(true);
    }
    const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxchamalayer \"FL2\")"));
    EXPECT_EQ(evaluation.value, QStringLiteral("nil"));
    auto layers = database().getLayerTableId().openObjectAs<OdDbLayerTable>();
    auto layer = layers->getAt(QStringLiteral("FL2")).openObjectAs<OdDbLayerTableRecord>();
    EXPECT_FALSE(layer->isFrozen());
    EXPECT_FALSE(layer->isLocked());
    EXPECT_FALSE(layer->isOff());
    EXPECT_EQ(database().getSysVar(QStringLiteral("CLAYER")).toString(), QStringLiteral("FL2"));
}

// Neither an unknown layer name nor a missing argument may change the current layer, and both
// answer nil, just as a successful call does.
TEST_F(LayerExportTest, ChamaLayerOnAnUnknownLayerOrWithoutArgumentAnswersNil)
{
    const QString before = database().getSysVar(QStringLiteral("CLAYER")).toString();
    EXPECT_EQ(host::Evaluate(QStringLiteral("(vxchamalayer \"NAO_EXISTE\")")).value, QStringLiteral("nil"));
    EXPECT_EQ(host::Evaluate(QStringLiteral("(vxchamalayer)")).value, QStringLiteral("nil"));
    EXPECT_EQ(database().getSysVar(QStringLiteral("CLAYER")).toString(), before);
}

}  // namespace

namespace {

// A missing or unreadable file reads as an empty array, so a target that did not exist before the
// call and still does not exist compares equal.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates or truncates path and writes content; a failed open is reported with the path.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// The export replaces the whole target: never an open drawing's file, nor a file
// that is not a drawing. Refused with a message naming it, nil, the file untouched.
TEST_F(LayerExportTest, TargetsThatAreOpenDrawingsOrNoDrawingsAreRefused)
{
    // own.dxf and other.dxf are both opened below, and link.dxf is a symbolic link to own.dxf.
    // Each of the other files must be refused as not a DXF drawing.
    const QString own = outputPath(QStringLiteral("own.dxf"));
    const QString other = outputPath(QStringLiteral("other.dxf"));
    ASSERT_TRUE(QFile::copy(kFixture, own));
    ASSERT_TRUE(QFile::copy(kFixture, other));
    writeFile(outputPath(QStringLiteral("VXDADOS.MDB")), QByteArray("SQLite format 3\0\x10\0\x01\x01", 21) + QByteArray(200, '\0'));
    writeFile(outputPath(QStringLiteral("notes.txt")), "not a drawing\n");
    writeFile(outputPath(QStringLiteral("binary.dwg")), QByteArray("AC1032\0\0\0\0\0\x01", 12) + QByteArray(100, '\x7f'));
    writeFile(outputPath(QStringLiteral("binary.dxf")), QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22));
    // link.dxf is expected to be refused as the file of an open drawing, so the check follows the
    // link to own.dxf instead of comparing names.
    ASSERT_TRUE(QFile::link(own, outputPath(QStringLiteral("link.dxf"))));
    // Opens both copies on top of the fixture, then repeats the SetUp steps of binding the two
    // export functions and taking the command-line output.
    host::OpenDocument(other);
    host::OpenDocument(own);
    host::DefineFunction(u"vxexportalayer", vxfn::vxexportalayer);
    host::DefineFunction(u"vxexportalayerdxf", vxfn::vxexportalayerdxf);
    host::TakeCommandLineOutput();

    const struct {
        const char* function;
        const char* target;
        const char* reason;
    } cases[] = {
        {"vxexportalayerdxf", "own.dxf", "is the file of an open drawing"},
        {"vxexportalayer", "own.dxf", "is the file of an open drawing"},
        {"vxexportalayerdxf", "link.dxf", "is the file of an open drawing"},
        {"vxexportalayerdxf", "other.dxf", "is the file of an open drawing"},
        {"vxexportalayerdxf", "VXDADOS.MDB", "is not a DXF drawing"},
        {"vxexportalayer", "VXDADOS.MDB", "is not a DXF drawing"},
        {"vxexportalayerdxf", "notes.txt", "is not a DXF drawing"},
        {"vxexportalayerdxf", "binary.dwg", "is not a DXF drawing"},
        {"vxexportalayerdxf", "binary.dxf", "is not a DXF drawing"},
    };
    for (const auto& c : cases) {
        const QString target = outputPath(QString::fromUtf8(c.target));
        // Contents before the call, empty when the file is missing. The file must be byte-for-byte
        // the same afterwards.
        const QByteArray before = contentOf(target);
        const host::Evaluation evaluation =
            host::Evaluate(QStringLiteral("(%1 %2 \"FL1\")").arg(QLatin1String(c.function), lispText(target)));
        SCOPED_TRACE(std::string(c.function) + " " + c.target);
        EXPECT_EQ(evaluation.value, "nil");
        // The whole message is compared: a leading newline, the function name, the full target
        // path, the reason, and the fixed tail.
        EXPECT_EQ(evaluation.output, QStringLiteral("\n*Error*: %1: %2 %3; the export does not write over it\n")
                                         .arg(QLatin1String(c.function), target, QLatin1String(c.reason)));
        EXPECT_EQ(contentOf(target), before);
    }

    // A drawing that is not open, and an empty file, are written as before.
    const QString closedDrawing = outputPath(QStringLiteral("closed.dxf"));
    ASSERT_TRUE(QFile::copy(kFixture, closedDrawing));
    writeFile(outputPath(QStringLiteral("empty.dxf")), QByteArray());
    // Both targets are accepted with no output. The FL2 export without its page replaces their
    // contents, as the entity list shows.
    for (const QString& target : {closedDrawing, outputPath(QStringLiteral("empty.dxf"))}) {
        const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxexportalayerdxf %1 \"FL2\" nil)").arg(lispText(target)));
        EXPECT_EQ(evaluation.output, QString()) << target.toStdString();
        EXPECT_EQ(inspectWithEzdxf(target).entities, (QStringList{"relay K2", "line on FL2"})) << target.toStdString();
    }
}

// strcat appends one of two things to a valid path: a NUL followed by ".bak", or the single code
// unit 55296, a lone surrogate as the test name says. Both functions must refuse both paths with
// the Invalid Arguments message and nil.
TEST_F(LayerExportTest, TargetsHoldingNulOrLoneSurrogatesAreRefused)
{
    const QString kept = outputPath(QStringLiteral("kept.dxf"));
    ASSERT_TRUE(QFile::copy(kFixture, kept));
    for (const char* function : {"vxexportalayer", "vxexportalayerdxf"}) {
        for (const char* suffix : {"(chr 0) \".bak\"", "(chr 55296)"}) {
            const host::Evaluation evaluation = host::Evaluate(
                QStringLiteral("(%1 (strcat %2 %3) \"FL1\")").arg(QLatin1String(function), lispText(kept), QLatin1String(suffix)));
            EXPECT_EQ(evaluation.value, "nil") << function << suffix;
            EXPECT_EQ(evaluation.output, QStringLiteral("*Error*: Invalid Arguments for %1\n").arg(QLatin1String(function)));
        }
    }
    // kept.dxf is the part of the path before the NUL, so its contents must still equal the
    // fixture. The folder may also hold no other file, so nothing was written under a changed name
    // either.
    EXPECT_EQ(contentOf(kept), contentOf(kFixture));
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.dxf")});
}

}  // namespace
