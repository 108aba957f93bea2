// The file and dialog functions of the loadable module, run from vxhost with
// answers given on its command line.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbSymbolTable.h"

namespace {

struct HostRun {
    int status = -1;
    QString out;
};

// Starts vxhost with the module loaded and the given arguments appended. PROGRAMDATA and TMPDIR
// point at the test's folder, so anything the module writes lands there. The offscreen Qt platform
// lets dialogs run without a display. It waits up to 60 seconds and returns the exit code with all
// of standard output.
HostRun vxhost(const QString& programData, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PROGRAMDATA"), programData);
    environment.insert(QStringLiteral("TMPDIR"), programData);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VXHOST), QStringList{QStringLiteral("--module"), QStringLiteral(VX_MODULE_PATH)} + arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

TEST(VxhostUtilities, FoldersDialogsAndAProjectPage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString page = folder.filePath("page.dxf");
    {
        const auto drawing = OdDbDatabase::createEmpty();
        {
            auto layers = drawing->getLayerTableId().openObjectAs<OdDbLayerTable>(OdDb::kForWrite);
            auto layer = OdDbLayerTableRecord::createObject();
            layer->setName(QStringLiteral("VX_FREEZE"));
            layers->add(layer);
        }
        odWriteDrawing(*drawing, page, QStringLiteral("AC1018"));
    }
    // Lisp sees Windows paths, and each backslash must be doubled inside a Lisp string literal. So
    // /tmp/x first becomes \tmp\x and then \\tmp\\x.
    const QString windowsFolder = QString(folder.path()).replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString lispFolder = QString(windowsFolder).replace(QLatin1String("\\"), QLatin1String("\\\\"));

    // Each --answer is taken in order by the next dialog that opens. The save dialog gets out.csv,
    // the message box gets no, and the open dialog gets the page file.
    const HostRun run = vxhost(folder.path(), {
        "--answer", folder.filePath("out.csv"), "--answer", "no", "--answer", page,
        "-e", QStringLiteral("(prin1 (util_mkdir \"%1\\\\novo\"))").arg(lispFolder),
        "-e", QStringLiteral("(prin1 (util_findfile_mask \"%1\\\\*.DXF\"))").arg(lispFolder),
        "-e", "(prin1 (VX_FileDialog nil nil \"\" \"Tabela|*.csv\"))",
        "-e", "(prin1 (VX_msgbox \"Continuar?\" \"VX\" 4))",
        "-e", "(KYOpenFile)",
        "-e", "(prin1 (util_rename \"a\"))"});
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    // The prin1 results follow one another without separators. They are T from util_mkdir and the
    // list of DXF files found. Then each dialog's echo line and its return value, with 7 for the
    // No answer. Last comes the error line for util_rename given a single argument, followed by
    // nil.
    EXPECT_EQ(run.out, QStringLiteral("T(\"page.dxf\")"
                                      "[save file]  (Tabela( *.csv );;) -> %1/out.csv\n\"%2\\\\out.csv\""
                                      "[message box] VX: Continuar? [Yes/No] -> No\n7"
                                      "[open file]  (Drawings( *.dwg *.dxf );;) -> %3\n"
                                      "*Error*: Invalid Arguments for util_rename\nnil")
                           .arg(folder.path(), lispFolder, page));
    EXPECT_TRUE(QFileInfo(folder.filePath("novo")).isDir());
}

}  // namespace
