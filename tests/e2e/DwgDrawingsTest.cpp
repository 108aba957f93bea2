// A DWG drawing through vxhost with the module, against the DXF of the same drawing:
// the rule check reports the same findings, the audit and the material lists print the
// same; QSAVE refuses to write the DWG and vxhost exits 1, SAVEAS to a .dxf path works;
// a batch rewrite names the DWG as read-only. The DWG never changes by a byte. Each
// DWG read costs a converter process, so one small pair's DWG is read twice in all.
#include "tests/support/DwgCorpus.h"

#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbSymbolTable.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Model-space INSERT with ATTRIB, TEXT, DIMENSION, polylines; its DXF holds the same.
const QString kPair = QStringLiteral("2000__entities-2d");
const QString kDemoLisp = QStringLiteral(VX_BIN_DIR "/demo/demo.lsp");

struct HostRun {
    int status = -1;
    QString out;
    QString err;
};

class DwgThroughTheHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = dwgcorpus::converterMissing(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        if (!QFileInfo::exists(dwgcorpus::pairPath(kPair, "dwg")) || !QFileInfo::exists(dwgcorpus::pairPath(kPair, "dxf")))
            GTEST_SKIP() << "no pair " << kPair.toStdString() << " at " << dwgcorpus::corpus().toStdString();
        ASSERT_TRUE(scratch.isValid());
        // The demo settings, copied: the module rewrites the file it uses.
        ASSERT_TRUE(QDir(scratch.path()).mkpath(QStringLiteral("programdata/OE")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VX_BIN_DIR "/settings/OE/OEREG2022SP0.xml"),
                                scratch.filePath(QStringLiteral("programdata/OE/OEREG2022SP0.xml"))));
        dwg = scratch.filePath(kPair + QStringLiteral(".dwg"));
        dxf = scratch.filePath(kPair + QStringLiteral(".dxf"));
        // Copies the owner may write, so that only the refusal keeps the DWG as it is.
        for (const auto& [from, to] : {std::pair{dwgcorpus::pairPath(kPair, "dwg"), dwg}, std::pair{dwgcorpus::pairPath(kPair, "dxf"), dxf}}) {
            ASSERT_TRUE(QFile::copy(from, to));
            ASSERT_TRUE(QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner));
        }
        dwgDigest = dwgcorpus::digest(dwg);
    }

    void TearDown() override
    {
        if (!dwg.isEmpty() && QFileInfo::exists(dwg)) {
            EXPECT_EQ(dwgcorpus::digest(dwg), dwgDigest) << "the DWG was written";
        }
    }

    HostRun vxhost(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PROGRAMDATA"), scratch.filePath(QStringLiteral("programdata")));
        environment.insert(QStringLiteral("TMPDIR"), scratch.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VXHOST), arguments);
        const bool finished = process.waitForFinished(280000);
        if (!finished)
            process.kill();
        EXPECT_TRUE(finished) << "vxhost still running";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "vxhost crashed";
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir scratch;
    QString dwg, dxf;
    QByteArray dwgDigest;
};

// What a drawing's report says, its path left out.
QJsonObject withoutPath(QJsonObject drawing)
{
    drawing.remove(QStringLiteral("path"));
    return drawing;
}

TEST_F(DwgThroughTheHost, TheRuleCheckReportsWhatItReportsOnTheDxf)
{
    const HostRun run = vxhost({"check", "--format", "json", "-l", kDemoLisp, dwg, dxf});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonArray drawings = QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("drawings")).toArray();
    ASSERT_EQ(drawings.size(), 2) << run.out.toStdString() << run.err.toStdString();
    const QJsonObject fromDwg = drawings[0].toObject();
    EXPECT_FALSE(fromDwg.contains(QStringLiteral("failure"))) << run.out.toStdString();
    EXPECT_EQ(fromDwg.value(QStringLiteral("path")).toString(), dwg);
    EXPECT_EQ(withoutPath(fromDwg), withoutPath(drawings[1].toObject())) << run.out.toStdString();
}

// One run on each file: the audit and the lists print the same, and so does the
// material list's variable; on the DWG, QSAVE is refused (exit 1) and SAVEAS to a
// .dxf path writes a drawing that holds what the DWG holds.
TEST_F(DwgThroughTheHost, AuditAndListsPrintWhatTheyPrintOnTheDxfAndOnlySaveAsWrites)
{
    const QString saved = scratch.filePath(QStringLiteral("saved.dxf"));
    const QStringList functions = {"-l", kDemoLisp, "-e", "(vxaudit)", "-e", "(vxGeraListasOrcamento)",
                                   "-e", "(prin1 LSTINSERIDOS)", "-e", "(princ \"\\nfunctions done\\n\")"};
    const HostRun onDxf = vxhost(functions + QStringList{dxf});
    ASSERT_EQ(onDxf.status, 0) << onDxf.err.toStdString();
    ASSERT_TRUE(onDxf.out.contains(QStringLiteral("\nfunctions done\n"))) << onDxf.out.toStdString();

    const HostRun onDwg = vxhost(functions + QStringList{"-e", "(command \"_QSAVE\")",
                                                         "-e", QStringLiteral("(command \"_SAVEAS\" \"%1\")").arg(saved), dwg});
    EXPECT_EQ(onDwg.status, 1) << onDwg.err.toStdString();
    const QString printed = onDwg.out.left(onDwg.out.indexOf(QStringLiteral("\nfunctions done\n")));
    EXPECT_EQ(printed, onDxf.out.left(onDxf.out.indexOf(QStringLiteral("\nfunctions done\n"))).replace(dxf, dwg));
    EXPECT_TRUE(onDwg.err.contains(QStringLiteral("DWG cannot be written on this platform"))) << onDwg.err.toStdString();
    EXPECT_TRUE(onDwg.err.contains(QStringLiteral("_SAVEAS to a .dxf path"))) << onDwg.err.toStdString();
    EXPECT_FALSE(onDwg.err.contains(QStringLiteral("cannot be read"))) << onDwg.err.toStdString();

    ASSERT_TRUE(QFileInfo::exists(saved)) << onDwg.err.toStdString();
    const auto copy = odReadDrawing(saved);
    const auto original = odReadDrawing(dxf);
    const auto names = [](OdDbObjectId table) {
        QStringList names;
        for (const OdDbObjectId& id : table.openObjectAs<OdDbSymbolTable>()->recordIds())
            names << id.openObjectAs<OdDbSymbolTableRecord>()->getName().toUpper();
        names.sort();
        return names;
    };
    EXPECT_EQ(names(copy->getLayerTableId()), names(original->getLayerTableId()));
    EXPECT_EQ(copy->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>()->entityIds().size(),
              original->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>()->entityIds().size());
}

// A batch rewrite names the DWG as read-only without reading it, and goes on with the
// drawing beside it, a DXF under a .dwg name as the batches take them.
TEST_F(DwgThroughTheHost, ABatchRewriteNamesTheDwgAsReadOnly)
{
    const QString beside = scratch.filePath(QStringLiteral("beside.dwg"));
    ASSERT_TRUE(QFile::copy(dxf, beside));
    ASSERT_TRUE(QFile::setPermissions(beside, QFile::ReadOwner | QFile::WriteOwner));
    const HostRun run = vxhost({"--answer", scratch.path(), "-e", "(vxUpdateDWGVersion)"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Read-only drawing left unchanged: ") + dwg)) << run.out.toStdString();
    EXPECT_EQ(odReadDrawing(beside)->originalFileVersion(), QStringLiteral("AC1032")) << run.out.toStdString();
}

}  // namespace
