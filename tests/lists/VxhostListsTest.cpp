// From vxhost with the module: the demo project's budget lists read back as Lisp
// values that a script walks.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The demo settings, copied: the module rewrites the file it uses.
bool copySettings(const QString& to)
{
    return QDir(to).mkpath(QStringLiteral("OE"))
        && QFile::copy(QStringLiteral(VX_BIN_DIR "/settings/OE/OEREG2022SP0.xml"), to + QStringLiteral("/OE/OEREG2022SP0.xml"));
}

TEST(VxhostLists, DemoProjectListsAreLispValues)
{
    QTemporaryDir programData;
    ASSERT_TRUE(programData.isValid());
    ASSERT_TRUE(copySettings(programData.path()));

    QProcess vxhost;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PROGRAMDATA"), programData.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    vxhost.setProcessEnvironment(environment);
    vxhost.start(QStringLiteral(VXHOST), {QStringLiteral("--module"), QStringLiteral(VX_MODULE), QStringLiteral("-l"),
                                         QStringLiteral(VX_SOURCE_DIR "/tests/lists/demo_lists.lsp"),
                                         QStringLiteral(VX_BIN_DIR "/demo/demo.dxf")});
    ASSERT_TRUE(vxhost.waitForFinished(60000));
    const QString output = QString::fromUtf8(vxhost.readAllStandardOutput());
    EXPECT_EQ(vxhost.exitCode(), 0) << output.toStdString();

    // Placed: breaker, the three relays (K1, K5 and the virtual one drawn in the
    // schematic), motor, the placed accessory plate (quantity 2) and the virtual
    // contact. Not inserted: the two virtual objects nothing represents. The
    // linked accessories of 101 and 105 are not among the not-inserted items, so
    // no item keeps them.
    EXPECT_EQ(output.toStdString(),
              "((\"101\" 3 \"COMPONENTE\") (\"102\" 1 \"COMPONENTE\") (\"105\" 1 \"COMPONENTE\") "
              "(\"106\" 1 \"COMPONENTE\") (\"201\" 2 \"ACESSORIO\"))\n"
              "((\"101\" 1 \"COMPONENTE\") (\"102\" 1 \"COMPONENTE\"))\n"
              "5\n"
              "0");
}

}  // namespace
