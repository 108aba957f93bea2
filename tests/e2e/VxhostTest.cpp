#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct HostRun {
    int status = -1;
    QString out;
    QString err;
};

HostRun vxhost(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(QStringLiteral(VXHOST), arguments);
    EXPECT_TRUE(process.waitForStarted());
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "vxhost crashed";
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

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
    run = vxhost(withModule({"-e", "(princ \"first \")", "-l", script, "-e", "(princ \"last\")"}));
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_EQ(run.out, "first items: 3\n16\n((\"bolt\" 5.0) (\"nut\" 1.0) (\"washer\" 0.2))\nnillast");
}

TEST(Vxhost, ErrorsArePrintedAndGiveExitStatusOne)
{
    const struct {
        const char* expression;
        const char* output;
    } cases[] = {
        {"(princ \"x\"", "; error: malformed list on input\n"},
        {"(undefined-function)", "; error: no function definition: UNDEFINED-FUNCTION\n"},
        {"(defun loop (n) (+ 1 (loop n))) (loop 1)", "; error: stack overflow: too deep recursion\n"},
    };
    for (const auto& c : cases) {
        const HostRun run = vxhost(withModule({"-e", c.expression, "-e", "(princ \"next\")"}));
        EXPECT_EQ(run.status, 1) << c.expression;
        EXPECT_EQ(run.out.toStdString(), std::string(c.output) + "next") << c.expression;
    }
}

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
    const HostRun run = vxhost(withModule({}), "(setq a 2)\n(princ (* a 21))\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "42");
}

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
        {{"--bogus"}, "--bogus"},
    };
    for (const auto& c : cases) {
        const HostRun run = vxhost(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.named)) << run.err.toStdString();
    }
}

TEST(Vxhost, HelpDescribesTheCommandLine)
{
    const HostRun run = vxhost({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.startsWith("Usage: vxhost [--module PATH] [-e EXPR]... [-l FILE.lsp]..."));
}

}  // namespace
