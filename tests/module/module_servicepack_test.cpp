// A service pack waiting in the installation folder at load.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/win/Process.h"
#include "platform/win/ShellExecute.h"
#include "src/entry/ServicePack.h"

namespace {

// Three temporary folders stand in for common data, the installation and temp. The settings file's
// Location record names the installation folder with backslashes and a trailing backslash. Exits
// and shell launches are recorded instead of happening, and installerStarts is the launcher's
// answer.
class ServicePackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programData.isValid() && install.isValid() && tmp.isValid());
        saved = {qgetenv("PROGRAMDATA"), qgetenv("TMPDIR")};
        qputenv("PROGRAMDATA", programData.path().toUtf8());
        qputenv("TMPDIR", tmp.path().toUtf8());
        QDir(programData.path()).mkdir("OE");
        QFile settings(programData.filePath("OE/OEREG2022SP0.xml"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        // Because of the backslash form and trailing separator, the launch directory can be
        // compared as install.path() with backslashes plus "\".
        settings.write("<OEREG><registros><registro key=\"Location\" value=\""
                       + install.path().replace('/', '\\').toUtf8() + "\\\"/></registros></OEREG>");
        // The process exit is recorded rather than performed, so the test process keeps running.
        win::SetExitHandler([this](int code) { exits.append(code); });
        win::SetShellLauncher([this](const win::ShellRequest& request) {
            launches.append(request);
            return installerStarts;
        });
    }
    void TearDown() override
    {
        win::SetExitHandler({});
        win::SetShellLauncher({});
        saved.first.isEmpty() ? qunsetenv("PROGRAMDATA") : qputenv("PROGRAMDATA", saved.first);
        saved.second.isEmpty() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", saved.second);
    }
    void place(const QString& name)
    {
        QFile file(install.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("pack");
    }
    bool present(const QString& name) { return QFile::exists(install.filePath(name)); }
    QByteArray log()
    {
        QFile file(tmp.filePath("LogFile.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir programData, install, tmp;
    std::pair<QByteArray, QByteArray> saved;
    bool installerStarts = false;
    QList<int> exits;
    QList<win::ShellRequest> launches;
};

TEST_F(ServicePackTest, NothingWaitingDoesNothing)
{
    // With no pack in the installation folder, nothing is launched and nothing exits.
    ApplyPendingServicePack();
    EXPECT_TRUE(launches.isEmpty());
    EXPECT_TRUE(exits.isEmpty());
}

TEST_F(ServicePackTest, AppliedPatchIsRemovedAndLoadingGoesOn)
{
    // patch.msp is deleted; SP.msp is found in the same call but not launched.
    place("patch.msp");
    place("SP.msp");
    ApplyPendingServicePack();
    EXPECT_FALSE(present("patch.msp"));
    EXPECT_TRUE(present("SP.msp"));   // looked at on the next start only
    EXPECT_TRUE(launches.isEmpty());
    EXPECT_TRUE(exits.isEmpty());
}

TEST_F(ServicePackTest, StartedInstallerEndsTheHost)
{
    place("SP.msp");
    installerStarts = true;
    ApplyPendingServicePack();
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches[0].verb, "open");
    EXPECT_EQ(launches[0].file, "msiexec");
    // SP.msp is renamed to patch.msp before msiexec runs it in the installation folder; afterwards
    // patch.msp exists and SP.msp is gone.
    EXPECT_EQ(launches[0].parameters, "/passive /update patch.msp");
    EXPECT_EQ(launches[0].directory, install.path().replace('/', '\\') + "\\");
    EXPECT_EQ(launches[0].show, win::SW_SHOWNORMAL);
    EXPECT_TRUE(present("patch.msp"));
    EXPECT_FALSE(present("SP.msp"));
    // Once the installer has started, the host exits with code 0.
    EXPECT_EQ(exits, QList<int>{0});
}

TEST_F(ServicePackTest, InstallerThatDoesNotStartLeavesThePackWaiting)
{
    place("SP.msp");
    installerStarts = false;
    // A launch that fails leaves SP.msp where it was, does not create patch.msp, and writes a line
    // to the log.
    ApplyPendingServicePack();
    EXPECT_EQ(launches.size(), 1);
    EXPECT_TRUE(exits.isEmpty());
    EXPECT_TRUE(present("SP.msp"));
    EXPECT_FALSE(present("patch.msp"));
    EXPECT_TRUE(log().contains("SP.msp left for the next start"));

    // The next start tries again.
    installerStarts = true;
    ApplyPendingServicePack();
    EXPECT_EQ(launches.size(), 2);
    EXPECT_EQ(exits, QList<int>{0});
}

TEST_F(ServicePackTest, WithoutTheSystemInstallerTheHostKeepsRunning)
{
    // Clearing the launcher restores the real shell. Here msiexec is absent, so the launch fails
    // and the host keeps running.
    win::SetShellLauncher({});   // the real shell: there is no msiexec here
    place("SP.msp");
    ApplyPendingServicePack();
    EXPECT_TRUE(exits.isEmpty());
    EXPECT_TRUE(present("SP.msp"));
}

}  // namespace
