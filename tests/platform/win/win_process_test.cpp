// Shell execute, process end and restart, and the ANSI code page.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/win/CodePage.h"
#include "platform/win/Process.h"
#include "platform/win/ShellExecute.h"

namespace {

TEST(ShellExecuteTest, ReportsWhetherTheProgramStarted)
{
    win::ShellRequest installer{"open", "msiexec", "/passive /update patch.msp", "/tmp"};
    // The msiexec run is expected to fail here.
    EXPECT_FALSE(win::ShellExecute(installer));

    QTemporaryDir dir;
    win::ShellRequest touch{"open", "touch", "started", dir.path()};
    // Waiting for exit ensures the file exists when it is checked.
    touch.waitForExit = true;
    ASSERT_TRUE(win::ShellExecute(touch));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("started")));

    win::ShellRequest missingDocument{"open", dir.filePath("missing.pdf"), "", ""};
    EXPECT_FALSE(win::ShellExecute(missingDocument));
}

TEST(ShellExecuteTest, AReplacementSeesEveryRequest)
{
    QList<win::ShellRequest> seen;
    win::SetShellLauncher([&](const win::ShellRequest& r) { seen.append(r); return true; });
    EXPECT_TRUE(win::ShellExecute({"open", "msiexec", "/x", "C:\\dir"}));
    // An empty launcher restores the default one, which refuses the same msiexec request.
    win::SetShellLauncher({});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].file, "msiexec");
    EXPECT_EQ(seen[0].directory, "C:\\dir");
    EXPECT_FALSE(win::ShellExecute({"open", "msiexec", "/x", ""}));
}

TEST(ProcessTest, RestartEndsTheProcessOnlyAfterTheHostStarted)
{
    QList<int> exits;
    // The handler records exit codes instead of ending the test process.
    win::SetExitHandler([&](int code) { exits.append(code); });
    QList<win::ShellRequest> launched;
    bool launchSucceeds = false;
    win::SetShellLauncher([&](const win::ShellRequest& r) { launched.append(r); return launchSucceeds; });

    // When the launch fails, RestartHost returns false and no exit is requested.
    EXPECT_FALSE(win::RestartHost("/opt/app"));
    EXPECT_TRUE(exits.isEmpty());

    launchSucceeds = true;
    EXPECT_TRUE(win::RestartHost("/opt/app"));
    ASSERT_EQ(exits, QList<int>{0});
    // Both restart attempts went through the launcher. The second one launches the host executable
    // in the given folder with no parameters.
    ASSERT_EQ(launched.size(), 2);
    EXPECT_EQ(launched[1].file, win::HostExecutablePath());
    EXPECT_EQ(launched[1].directory, "/opt/app");
    EXPECT_TRUE(launched[1].parameters.isEmpty());

    win::ExitProcess(3);
    EXPECT_EQ(exits.last(), 3);
    win::SetShellLauncher({});
    win::SetExitHandler({});
}

TEST(CodePageTest, IsWindows1252)
{
    EXPECT_EQ(win::ToAnsi(QString::fromUtf8("é€")), QByteArray("\xE9\x80"));
    EXPECT_EQ(win::FromAnsi(QByteArray("\xE7\x80\x93")), QString::fromUtf8("ç€“"));
    EXPECT_EQ(win::ThroughAnsi(QString::fromUtf8("Pasta Ação")), QString::fromUtf8("Pasta Ação"));
    // Characters outside the code page, such as Ł and ź, come back as '?'. Those inside, such as ç
    // and ã, survive the round trip.
    EXPECT_EQ(win::ThroughAnsi(QString::fromUtf8("Łódź")), QString::fromUtf8("?ód?"));
}

}  // namespace
