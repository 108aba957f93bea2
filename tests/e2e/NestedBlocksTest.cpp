// The module's functions that walk into blocks, run through vxhost on drawings whose
// blocks hold themselves, nest 20,000 deep or place the next block twice at each of 30
// levels: each finishes (no crash, no endless or exponential walk) and the go-to
// zooms onto the whole reference.
#include "tests/support/NestedBlockDrawings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using nested_blocks::Shape;

TEST(NestedBlocks, ModuleFunctionsFinishOnEveryNesting)
{
    const struct {
        const char* what;
        Shape shape;
        const char* goToCentreX;   // of the view after going to the reference; null: not checked
    } cases[] = {
        {"a block holding itself", Shape::HoldsItself, nullptr},
        {"two blocks holding each other", Shape::TwoHoldEachOther, nullptr},
        // (0,0)-(20000,1) widened by a tenth on each side
        {"20,000 levels", Shape::Deep, "9900"},
        {"twice at each of 30 levels", Shape::TwiceAtEachLevel, "14"},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString programData = folder.filePath(QStringLiteral("programdata"));
    ASSERT_TRUE(QDir(programData).mkpath(QStringLiteral("OE")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VX_BIN_DIR "/settings/OE/OEREG2022SP0.xml"),
                            programData + QStringLiteral("/OE/OEREG2022SP0.xml")));
    for (const auto& c : cases) {
        const QString path = folder.filePath(QStringLiteral("nested.dxf"));
        QString handle;
        {
            const nested_blocks::Drawing drawing = nested_blocks::make(c.shape);
            handle = drawing.outerReference.handle().ascii();
            odWriteDrawing(*drawing.database, path, QStringLiteral("AC1032"));
        }
        const QString centreX = QStringLiteral("(princ (strcat \"\\n%1 \" (itoa (fix (car (getvar \"VIEWCTR\")))) \"\\n\"))");
        QProcess vxhost;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PROGRAMDATA"), programData);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        vxhost.setProcessEnvironment(environment);
        vxhost.setProcessChannelMode(QProcess::MergedChannels);
        vxhost.start(QStringLiteral(VXHOST),
                     // go-to leaves its object picked, so the special copy asks only for the point
                     {"--module", VX_MODULE, "--answer", "100,0",
                      "-l", VX_BIN_DIR "/demo/demo.lsp",
                      "-e", "(vxBuild)",
                      "-e", QStringLiteral("(vxirparahandle \"%1\")").arg(handle), "-e", centreX.arg("goto"),
                      "-e", "(vxirparahandle \"0\")", "-e", centreX.arg("extents"),
                      "-e", "(vxGeraListasOrcamento)",
                      "-e", "(vxCopiarEspecial)",
                      "-e", "(princ (strcat \"\\nexploded \" (vl-princ-to-string (vxExplodeBlockLayer \"0\"))))",
                      path});
        const bool finished = vxhost.waitForFinished(120000);
        if (!finished)
            vxhost.kill();
        ASSERT_TRUE(finished) << c.what << ": still running after two minutes";
        const QString output = QString::fromUtf8(vxhost.readAll());
        EXPECT_EQ(vxhost.exitStatus(), QProcess::NormalExit) << c.what << ": crashed\n" << output.toStdString();
        EXPECT_EQ(vxhost.exitCode(), 0) << c.what << ": " << output.toStdString();
        if (c.goToCentreX) {
            EXPECT_TRUE(output.contains(QStringLiteral("\ngoto %1\n").arg(c.goToCentreX))) << c.what << ": " << output.toStdString();
        }
        EXPECT_TRUE(output.contains(QStringLiteral("\nextents "))) << c.what << ": " << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("objects copied"))) << c.what << ": " << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("\nexploded T"))) << c.what << ": " << output.toStdString();
    }
}

}  // namespace
