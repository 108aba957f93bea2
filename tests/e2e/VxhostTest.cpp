/*
 * End-to-end tests that run the vxhost executable as a child process and check its exit status,
 * standard output and standard error. The vxhost helper runs one process to completion, feeding it
 * arguments and optional standard input, and packs the three results into a HostRun. withModule
 * puts the echo module option in front of a test's own arguments. Most tests loop over a table of
 * cases and tag each failure with its expression or arguments. The last test holds a QProcess open
 * so that two sessions overlap on one drawing.
 */
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Outcome of one vxhost run. The -1 default is always replaced, because vxhost fills status from
// exitCode().
struct HostRun {
    int status = -1;
    QString out;
    QString err;
};

// Writes all of input at once and closes standard input, then waits up to 60 seconds. Failed
// starts, timeouts and crashes are non-fatal expectations, so the caller still gets whatever exit
// code and output exist. Both streams are decoded as UTF-8.
HostRun vxhost(const QStringList& arguments, const QByteArray& input = {}, const QString& workingFolder = {})
{
    QProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(VXHOST), arguments);
    EXPECT_TRUE(process.waitForStarted());
    process.write(input);
    // Closing standard input gives a vxhost that reads its script from a pipe an end of file.
    // Without it, StandardInputIsAScriptWhenItIsNoTerminal would hang until the timeout.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "vxhost crashed";
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Prepends in reverse order so the result reads "--module", path, then the given arguments. For
// example, {"-e", "1"} becomes {"--module", VX_ECHO_MODULE, "-e", "1"}.
QStringList withModule(QStringList arguments)
{
    arguments.prepend(QStringLiteral(VX_ECHO_MODULE));
    arguments.prepend(QStringLiteral("--module"));
    return arguments;
}

TEST(Vxhost, EvaluatesExpressionsInOrder)
{
    HostRun run = vxhost(withModule({"-e", "(princ (strcat \"a\" (itoa 12)))"}));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "a12");

    const QString script = QStringLiteral(VX_E2E_DIR "/script.lsp");
    // The script's output must sit between "first " and "last", so the match proves that -e and -l
    // run strictly left to right with nothing printed between them.
    run = vxhost(withModule({"-e", "(princ \"first \")", "-l", script, "-e", "(princ \"last\")"}));
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_EQ(run.out, "first items: 3\n16\n((\"bolt\" 5.0) (\"nut\" 1.0) (\"washer\" 0.2))\nnillast");
}

// Each failing expression is followed by one that prints "next". The run must go on past the
// error, still end with status 1, and write exactly the given error line to standard error only.
TEST(Vxhost, ErrorsGoToStandardErrorAndGiveExitStatusOne)
{
    const struct {
        const char* expression;
        const char* error;
    } cases[] = {
        {"(princ \"x\"", "; error: malformed list on input\n"},
        {"(undefined-function)", "; error: no function definition: UNDEFINED-FUNCTION\n"},
        {"(defun loop (n) (+ 1 (loop n))) (loop 1)", "; error: stack overflow: too deep recursion\n"},
    };
    for (const auto& c : cases) {
        const HostRun run = vxhost(withModule({"-e", c.expression, "-e", "(princ \"next\")"}));
        EXPECT_EQ(run.status, 1) << c.expression;
        EXPECT_EQ(run.out.toStdString(), "next") << c.expression;
        EXPECT_EQ(run.err.toStdString(), c.error) << c.expression;
    }
}

// Only a prefix of standard error is compared, leaving the reason after "Cannot save PATH: " free.
// In the second case the backslashes are escaped for both C++ and Lisp, and the message must show
// the path with forward slashes.
TEST(Vxhost, FailedCommandsSayWhyOnStandardError)
{
    const struct {
        const char* expression;
        const char* error;
    } cases[] = {
        {"(command \"_SAVEAS\" \"/nonexistent-folder/x.dxf\")", "Cannot save /nonexistent-folder/x.dxf: "},
        {"(command \"_SAVEAS\" \"\\\\nonexistent-folder\\\\x.dxf\")", "Cannot save /nonexistent-folder/x.dxf: "},
        {"(command \"_NOSUCHCOMMAND\")", "Unknown command \"_NOSUCHCOMMAND\".\n"},
    };
    for (const auto& c : cases) {
        const HostRun run = vxhost(withModule({"-e", c.expression, "-e", "(princ \"next\")"}));
        EXPECT_EQ(run.out.toStdString(), "next") << c.expression;
        EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(c.error))) << c.expression << ": " << run.err.toStdString();
    }
}

// The seven values go through the module and back. 1 yields a different type code from -32769 and
// 70000, which share one. (apply 'echo v) must equal v, and (echo v) returns v wrapped in one more
// list.
TEST(Vxhost, ModuleFunctionsRoundTripThroughResbufChains)
{
    const HostRun run = vxhost(withModule({
        "-e", "(setq v (list 1 -32769 70000 2.5 \"texto\" nil T '(1 (2 \"x\") nil)))",
        "-e", "(prin1 (echo-types 1 -32769 70000 2.5 \"texto\" nil T))",
        "-e", "(prin1 (equal (apply 'echo v) v))",
        "-e", "(prin1 (echo v))",
        "-e", "(prin1 (echo-counts))",
    }));
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_EQ(run.out, "(5003 5010 5010 5001 5005 5019 5021)T"
                       "((1 -32769 70000 2.5 \"texto\" nil T (1 (2 \"x\") nil)))"
                       "(0 0)");
}

TEST(Vxhost, StandardInputIsAScriptWhenItIsNoTerminal)
{
    // No -e or -l is given and standard input is a pipe, so the piped text is run as a script.
    const HostRun run = vxhost(withModule({}), "(setq a 2)\n(princ (* a 21))\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "42");
}

// Every path here is inside a fresh temporary folder or is VX_NOT_A_MODULE, so none can be loaded.
// The last case writes a backslash path and expects it named with a forward slash.
TEST(Vxhost, BadInputIsNamedWithExitStatusOne)
{
    QTemporaryDir folder;
    const QString missingScript = folder.filePath("missing.lsp");
    const QString missingDrawing = folder.filePath("missing.dxf");
    const struct {
        QStringList arguments;
        QString named;
    } cases[] = {
        {{"--module", folder.filePath("none.tx"), "-e", "1"}, folder.filePath("none.tx")},
        {{"--module", VX_NOT_A_MODULE, "-e", "1"}, VX_NOT_A_MODULE},
        {withModule({"-l", missingScript}), missingScript},
        {withModule({"-e", "1", missingDrawing}), missingDrawing},
        {withModule({"-e", "1", "dir\\missing.dxf"}), "dir/missing.dxf"},
    };
    for (const auto& c : cases) {
        const HostRun run = vxhost(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.named)) << run.err.toStdString();
    }
}

// Help for the main command line and for each subcommand must go to standard output with status 0
// and leave standard error empty.
TEST(Vxhost, HelpDescribesTheCommandLine)
{
    const struct {
        QStringList arguments;
        const char* usage;
    } cases[] = {
        {{"--help"}, "Usage: vxhost [--module PATH] [--headless] [-e EXPR]... [-l FILE.lsp]..."},
        {{"-h"}, "Usage: vxhost [--module PATH] [--headless] [-e EXPR]... [-l FILE.lsp]..."},
        {{"check", "--help"}, "Usage: vxhost check [--format text|json|html] [--output FILE] [--severity error|warning]"},
        {{"render", "--help"}, "Usage: vxhost render [--page KEY] [--output FILE.svg] DRAWING"},
        {{"--copy-database", "--help"}, "Usage: vxhost --copy-database FROM TO [--replace]"},
    };
    for (const auto& c : cases) {
        const HostRun run = vxhost(c.arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.startsWith(c.usage)) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty());
    }
}

TEST(Vxhost, VersionNamesTheBuildAndTheModule)
{
    // Uses the joined "--module=PATH" form. The output must be exactly two non-empty lines: the
    // build, then the module file name ending in a four-part API version.
    const HostRun run = vxhost({QStringLiteral("--module=" VX_ECHO_MODULE), "--version"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("vxhost ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QFileInfo(VX_ECHO_MODULE).fileName())) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QRegularExpression("API version \\d+\\.\\d+\\.\\d+\\.\\d+$"))) << lines[1].toStdString();

    const HostRun notAModule = vxhost({"--module", VX_NOT_A_MODULE, "--version"});
    EXPECT_EQ(notAModule.status, 1);
    EXPECT_TRUE(notAModule.err.contains(VX_NOT_A_MODULE)) << notAModule.err.toStdString();
}

TEST(Vxhost, OptionsTakeValuesBothWaysAndDoubleDashEndsThem)
{
    // A value that begins with "-" is still taken as the value of -e and printed, not parsed as an
    // option.
    HostRun run = vxhost({QStringLiteral("--module=" VX_ECHO_MODULE), "-e", "(princ \"-x\")"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "-x");

    // After "--" a drawing may begin with "-".
    QTemporaryDir folder;
    // The run happens in an empty temporary folder, so the relative "-missing.dxf" cannot exist.
    // An error naming it shows it was treated as a drawing, not an option.
    run = vxhost(withModule({"-e", "1", "--", "-missing.dxf"}), {}, folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("-missing.dxf")) << run.err.toStdString();
}

// Usage errors must exit with 2 and print nothing to standard output. The cases cover an unknown
// option, missing values, a value given to a flag, and a repeated --module.
TEST(Vxhost, UsageErrorsExitTwoOnStandardError)
{
    const struct {
        QStringList arguments;
        const char* named;
    } cases[] = {
        {{"--bogus"}, "bogus"},
        {{"-e"}, "-e"},
        {{"--module"}, "module"},
        {{"--headless=1"}, "headless"},
        {{"--module", "a", "--module", "b"}, "--module"},
    };
    for (const auto& c : cases) {
        const HostRun run = vxhost(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(c.named)) << run.err.toStdString();
    }
}

// A save that fails is told on the command line and in the exit status; the file
// stays as it was.
TEST(Vxhost, FailedSavesGiveExitStatusOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString drawing = folder.filePath(QStringLiteral("drawing.dxf"));
    const QString readOnly = folder.filePath(QStringLiteral("read-only.dxf"));
    // Both files are first created by separate successful _SAVEAS runs, and only then is one made
    // read-only.
    for (const QString& path : {drawing, readOnly})
        ASSERT_EQ(vxhost(withModule({"-e", QStringLiteral("(command \"_SAVEAS\" \"%1\")").arg(path)})).status, 0);
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    const struct {
        QStringList arguments;
        int status;
        const char* output;   // how standard output begins
        const char* error;    // how standard error begins
    } cases[] = {
        {{"-e", "(prin1 (command \"_QSAVE\"))"}, 1, "nil", "The drawing has no file to be saved to.\n"},
        {{drawing, "-e", "(prin1 (command \"_QSAVE\"))"}, 0, "nil", ""},
        {{readOnly, "-e", "(prin1 (command \"_QSAVE\"))"}, 1, "nil", "Cannot save "},
        {{"-e", "(command \"_SAVEAS\" \"/nonexistent/folder/x.dxf\")", "-e", "(princ \"next\")"}, 1, "next", "Cannot save "},
        {{"-e", QStringLiteral("(command \"_SAVEAS\" \"%1\")").arg(readOnly)}, 1, "", "Cannot save "},
        {{"-e", QStringLiteral("(command \"_SAVEAS\" (strcat \"%1\" (chr 0)))").arg(drawing)}, 1, "", "Cannot save: "},
    };
    // Snapshot of the read-only drawing, compared after all cases to show that no failed save
    // touched it. It is empty if the file cannot be opened.
    const QByteArray readOnlyBefore = [&] {
        QFile file(readOnly);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    for (const auto& c : cases) {
        const HostRun run = vxhost(withModule(c.arguments));
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString() << "\n" << run.out.toStdString();
        // Only as many characters as the expected text are compared, so an empty expectation
        // accepts any output.
        EXPECT_EQ(run.out.left(int(qstrlen(c.output))), QLatin1String(c.output)) << c.arguments.join(QLatin1Char(' ')).toStdString() << ": " << run.out.toStdString();
        EXPECT_EQ(run.err.left(int(qstrlen(c.error))), QLatin1String(c.error)) << c.arguments.join(QLatin1Char(' ')).toStdString() << ": " << run.err.toStdString();
    }
    QFile file(readOnly);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), readOnlyBefore);
}

// Two sessions on one drawing: the second to save is refused instead of silently
// undoing the first's save.
TEST(Vxhost, TheSecondSessionSavingOneDrawingIsRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString drawing = folder.filePath(QStringLiteral("shared.dxf"));
    ASSERT_EQ(vxhost(withModule({"-e", QStringLiteral("(command \"_SAVEAS\" \"%1\")").arg(drawing)})).status, 0);

    // The first session has read the drawing when it says so, then waits for its script.
    QProcess first;
    // The first session loads the drawing, prints "read", then keeps reading its script from
    // /dev/stdin, so it waits while the second session runs.
    first.start(QStringLiteral(VXHOST),
                withModule({drawing, "-e", "(princ \"read\\n\")", "-l", "/dev/stdin"}));
    ASSERT_TRUE(first.waitForStarted());
    QByteArray said;
    // Output may arrive in pieces, so it is collected until "read\n" appears. Each wait is limited
    // to 30 seconds.
    while (!said.contains("read\n") && first.waitForReadyRead(30000))
        said += first.readAllStandardOutput();
    ASSERT_TRUE(said.contains("read\n")) << said.constData();

    // The second session saves while the first is still open. Its bytes are kept to prove later
    // that the first session's refused save did not overwrite them.
    const HostRun second = vxhost(withModule({drawing, "-e", "(command \"_QSAVE\")"}));
    EXPECT_EQ(second.status, 0) << second.out.toStdString();
    QFile file(drawing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray secondsSave = file.readAll();
    file.close();

    // Only now is the first session told to save. Standard output and standard error are merged
    // before searching for the refusal message.
    first.write("(prin1 (command \"_QSAVE\"))\n");
    first.closeWriteChannel();
    ASSERT_TRUE(first.waitForFinished(60000));
    const QString out = QString::fromUtf8(said + first.readAllStandardOutput() + first.readAllStandardError());
    EXPECT_EQ(first.exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Cannot save %1: the file was changed on disk").arg(drawing))) << out.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), secondsSave);
}

}  // namespace
