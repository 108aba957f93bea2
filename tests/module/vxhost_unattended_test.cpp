// vxhost and the loadable module run as a script or a CI job would: dialogs with
// and without answers, the demo project without its database, the windowed form
// under a virtual display, and a display that cannot be opened.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The outcome of one vxhost run: its exit code and both output streams.
struct HostRun {
    int status = -1;
    QString out;
    QString err;
};

// The folder that holds vxhost. Runs start there, so relative paths such as demo/demo.lsp resolve,
// and settings/ is read from it.
const QString kBin = QFileInfo(QStringLiteral(VXHOST)).absolutePath();

HostRun vxhost(const QStringList& arguments, const QHash<QString, QString>& environment)
{
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // DISPLAY and QT_QPA_PLATFORM are removed from the inherited environment, so only the test
    // decides between headless and windowed. The test's own entries are inserted afterwards and
    // override anything left.
    variables.remove(QStringLiteral("DISPLAY"));
    variables.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (auto entry = environment.cbegin(); entry != environment.cend(); ++entry)
        variables.insert(entry.key(), entry.value());
    process.setProcessEnvironment(variables);
    process.setWorkingDirectory(kBin);
    // --module loads the built module ahead of the test's own arguments.
    process.start(QStringLiteral(VXHOST), QStringList{QStringLiteral("--module"), QStringLiteral(VX_MODULE_PATH)} + arguments);
    // A run is limited to 60 seconds, so a dialog left waiting fails here instead of blocking;
    // each expectation shows the arguments.
    EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(u' ').toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << arguments.join(u' ').toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class VxhostUnattended : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // Every run points PROGRAMDATA and TMPDIR at the test's folder, so settings and the log come
    // only from there. The environment is taken by value, so these insertions stay local.
    HostRun run(const QStringList& arguments, QHash<QString, QString> environment = {})
    {
        environment.insert(QStringLiteral("PROGRAMDATA"), folder.path());
        environment.insert(QStringLiteral("TMPDIR"), folder.path());
        return vxhost(arguments, environment);
    }
    // The demo's settings, with the project folder put elsewhere.
    void demoSettings(const QString& projectFolder)
    {
        QFile source(kBin + QStringLiteral("/settings/OE/OEREG2022SP0.xml"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(source.readAll());
        const int at = text.indexOf(QStringLiteral("key=\"NetworkVX\" value=\""));
        ASSERT_GE(at, 0);
        const int start = text.indexOf(u'"', at + 15) + 1;
        // Example: at points to the k of key="NetworkVX". The name's closing quote is at at+14, so
        // the search from at+15 finds the quote after value=, and start is the first character of
        // the old value. The replacement covers everything up to the next quote.
        text.replace(start, text.indexOf(u'"', start) - start, projectFolder);
        QDir(folder.path()).mkpath(QStringLiteral("OE"));
        QFile target(folder.path() + QStringLiteral("/OE/OEREG2022SP0.xml"));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write(text.toUtf8());
    }
    QTemporaryDir folder;
};

TEST_F(VxhostUnattended, BoxesWithoutAnAnswerTakeTheSafeChoiceAndTheRunFails)
{
    // Each case gives the queued answers, the box style, the value the box returns, the expected
    // exit status, and text that must appear on either stream.
    const struct {
        QStringList answers;
        const char* style;
        const char* value;      // the button the box gave
        int status;
        const char* said;       // on the command line or on stderr
    } cases[] = {
        {{}, "4", "7", 1, "-> No (no answer given)"},
        {{"cancel"}, "4", "7", 1, "(error: the box takes yes, no, not \"cancel\")"},
        {{"yes"}, "4", "6", 0, "-> Yes\n"},
        {{}, "3", "2", 1, "-> Cancel (no answer given)"},
        {{}, "0", "1", 0, "-> OK\n"},                    // OK only: nothing to answer
        {{"ok"}, "0", "1", 0, "-> OK\n"},
        {{"yes", "no"}, "4", "6", 1, "1 --answer value(s) left unused"},
    };
    for (const auto& c : cases) {
        QStringList arguments;
        for (const QString& answer : c.answers)
            arguments << QStringLiteral("--answer") << answer;
        arguments << QStringLiteral("-e") << QStringLiteral("(prin1 (VX_msgbox \"Move them?\" \"VX\" %1))").arg(QLatin1String(c.style));
        const HostRun result = run(arguments);
        const std::string label = arguments.join(u' ').toStdString();
        // prin1 prints the box's value last, so standard output ends with it.
        EXPECT_TRUE(result.out.endsWith(QLatin1String(c.value))) << label << '\n' << result.out.toStdString();
        EXPECT_EQ(result.status, c.status) << label << '\n' << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(QLatin1String(c.said)) || result.err.contains(QLatin1String(c.said)))
            << label << '\n' << result.out.toStdString() << result.err.toStdString();
    }
}

TEST_F(VxhostUnattended, APasswordGivenAsAnAnswerIsNeverPrinted)
{
    demoSettings(folder.path() + QStringLiteral("/"));
    // The first answer fills the connection form and the second cancels it. The form echoes the
    // answer with its password replaced by (hidden).
    const HostRun result = run({"--answer", "kind=SQLSERVER;server=127.0.0.1,1;database=P;user=u;password=s3cret",
                                "--answer", "cancel", "-e", "(vxEditarConexao)"});
    EXPECT_TRUE(result.out.contains(QStringLiteral("password=(hidden)"))) << result.out.toStdString();
    EXPECT_FALSE(result.out.contains(QStringLiteral("s3cret"))) << result.out.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("s3cret")));
}

// The demo project without its settings, or without its database file: one
// message about the database, no catalogue, wire or cable findings, nil.
TEST_F(VxhostUnattended, TheDemoWithoutItsDatabaseSaysSoOnce)
{
    // The test is skipped when the demo project was not built next to vxhost.
    if (!QFile::exists(kBin + QStringLiteral("/demo/demo.dxf")))
        GTEST_SKIP() << "the demo project is not built";
    // The first pass runs without a settings file. The second points the project at an empty
    // folder, so the database file named there is missing.
    for (const bool settings : {false, true}) {
        SCOPED_TRACE(settings ? "database file missing" : "no settings file");
        if (settings)
            demoSettings(folder.path() + QStringLiteral("/empty/"));
        const HostRun result = run({"-l", "demo/demo.lsp", "-e", "(prin1 (vxBuild))", "demo/demo.dxf"});
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        // Exactly one message box appears in each pass.
        EXPECT_EQ(result.out.count(QStringLiteral("[message box]")), 1) << result.out.toStdString();
        EXPECT_TRUE(result.out.contains(settings ? QStringLiteral("(MDB: ") + folder.path() + QStringLiteral("/empty/VXDADOS.MDB)")
                                                 : QStringLiteral("(-: -)")))
            << result.out.toStdString();
        // None of these finding codes may appear.
        for (const char* code : {"#1007,", "#1008,", "#1009,", "#1100,", "#1101,"})
            EXPECT_FALSE(result.out.contains(QLatin1String(code))) << code;
        EXPECT_FALSE(result.out.contains(QStringLiteral("Local:  -> ")));
        EXPECT_TRUE(result.out.endsWith(QStringLiteral("nil"))) << result.out.toStdString();
    }
}

TEST_F(VxhostUnattended, HeadlessIsForcedAndADisplayThatCannotBeOpenedFallsBackToIt)
{
    // --headless wins even with DISPLAY set: the answer is used and nothing goes to stderr.
    const HostRun forced = run({"--headless", "--answer", "no", "-e", "(prin1 (VX_msgbox \"Q\" \"VX\" 4))"},
                               {{QStringLiteral("DISPLAY"), QStringLiteral(":4321")}});
    EXPECT_EQ(forced.status, 0) << forced.err.toStdString();
    EXPECT_TRUE(forced.out.endsWith(QStringLiteral("-> No\n7"))) << forced.out.toStdString();
    EXPECT_TRUE(forced.err.isEmpty()) << forced.err.toStdString();

    // Without --headless, the display :4321 cannot be opened, so the run falls back to headless
    // and says so once on stderr.
    const HostRun fallback = run({"-e", "(princ 1)"}, {{QStringLiteral("DISPLAY"), QStringLiteral(":4321")}});
    EXPECT_EQ(fallback.status, 0) << fallback.err.toStdString();
    EXPECT_EQ(fallback.out, QStringLiteral("1"));
    EXPECT_EQ(fallback.err, QStringLiteral("Cannot open the display :4321: dialogs run headless.\n"));
}

// A CI runner with a display: the queued answers complete the run, no person needed.
TEST_F(VxhostUnattended, QueuedAnswersCompleteAWindowedRun)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    // The display number is between 100 and 499 and taken from the pid, so concurrent runs are
    // less likely to share one.
    const QString display = QStringLiteral(":%1").arg(100 + getpid() % 400);
    QProcess server;
    server.start(xvfb, {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted());
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + display.mid(1);
    // The test polls for the server's socket for up to 100 × 50 ms, which is 5 seconds.
    for (int i = 0; i < 100 && !QFile::exists(socket); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(socket)) << "Xvfb did not start on " << display.toStdString();

    demoSettings(folder.path() + QStringLiteral("/"));
    // The answers are used in order: yes for the box, Español for the language choice in
    // AlteraIdioma, then ok.
    const HostRun result = run({"--answer", "yes", "--answer", "Español", "--answer", "ok", "-e",
                                "(prin1 (VX_msgbox \"Move them?\" \"VX\" 4))", "-e", "(AlteraIdioma)"},
                               {{QStringLiteral("DISPLAY"), display}});
    // The server is stopped before the checks, so a failed expectation does not leave it running.
    server.terminate();
    server.waitForFinished(5000);
    EXPECT_EQ(result.status, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("[message box] VX: Move them? [Yes/No] -> Yes\n6"))) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("Language: 11"))) << result.out.toStdString();
    // Qt may warn about focus without a window manager; vxhost itself has nothing to say.
    EXPECT_FALSE(result.err.contains(QStringLiteral("vxhost:"))) << result.err.toStdString();
}

}  // namespace
