// vxhost check with the module on the demo project: the text, JSON and HTML
// reports, the handles they name, the severity filter, many drawings, the exit
// statuses and the output file; and vxhost render on the demo's pages.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbDatabase.h"

namespace {

// The demo drawing with findings, a drawing expected to have none, and the Lisp script loaded with
// -l.
const QString kDemo = QStringLiteral(VX_BIN_DIR "/demo/demo.dxf");
const QString kClean = QStringLiteral(VX_BIN_DIR "/demo/demo_limpo.dxf");
const QString kDemoLisp = QStringLiteral(VX_BIN_DIR "/demo/demo.lsp");

// A finding line: "<label>#<code>, ...".
const QRegularExpression kFindingLine(QStringLiteral("^\\S+#\\d+, "));
// The truncated position that ends a located finding line.
const QRegularExpression kPrintedPosition(QStringLiteral("x= (-?\\d+) y= (-?\\d+)$"));

// status stays -1 only if a HostRun is never filled from a finished process.
struct HostRun {
    int status = -1;
    QString out;
    QString err;
};

class CheckCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programData.isValid());
        // The demo settings, copied: the module rewrites the file it uses.
        ASSERT_TRUE(QDir(programData.path()).mkpath(QStringLiteral("OE")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VX_BIN_DIR "/settings/OE/OEREG2022SP0.xml"),
                                programData.filePath(QStringLiteral("OE/OEREG2022SP0.xml"))));
    }

    // PROGRAMDATA and TMPDIR both point at the temporary folder, so each run reads the copied
    // settings and leaves its temporary files there. A run may take up to two minutes, and an
    // abnormal exit is reported as a crash.
    HostRun vxhost(const QStringList& arguments, const QString& workingFolder = QString(),
                   const QString& program = QStringLiteral(VXHOST))
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PROGRAMDATA"), programData.path());
        environment.insert(QStringLiteral("TMPDIR"), programData.path());
        process.setProcessEnvironment(environment);
        if (!workingFolder.isEmpty())
            process.setWorkingDirectory(workingFolder);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "vxhost crashed";
        // Standard output and error are read separately, so tests can check each stream on its
        // own.
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The report of a JSON run that ended with the status given.
    QJsonObject jsonReport(const QStringList& arguments, int status = 0)
    {
        // Prepends "check --format json -l demo.lsp" to the given arguments and expects the given
        // status and output that parses as JSON.
        const HostRun run = vxhost(QStringList{"check", "--format", "json", "-l", kDemoLisp} + arguments);
        EXPECT_EQ(run.status, status) << run.err.toStdString();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
        return document.object();
    }

    // Returns an empty object when there is no "drawings" array or it is empty.
    static QJsonObject firstDrawing(const QJsonObject& report)
    {
        return report.value(QStringLiteral("drawings")).toArray().at(0).toObject();
    }

    static QStringList findingLines(const QString& text)
    {
        QStringList lines;
        for (const QString& line : text.split(u'\n')) {
            if (kFindingLine.match(line).hasMatch())
                lines << line;
        }
        return lines;
    }

    static QStringList texts(const QJsonArray& findings)
    {
        QStringList lines;
        for (const QJsonValue& finding : findings)
            lines << finding[QStringLiteral("text")].toString();
        return lines;
    }

    QTemporaryDir programData;
};

// The stable key of each rule code.
const QHash<int, QString> kRuleKeys{
    {1000, "PBLSTRREGRASEMRELACAO"},   {1001, "PBLSTRREGRABRNSEMATTNUM"}, {1002, "PBLSTRREGRABRNSEMATTREGUA"},
    {1003, "PBLSTRREGRABRNNUMVAZIO"},  {1004, "PBLSTRREGRABRNNUMDUPLI"},  {1005, "PBLSTRREGRACOMPRELDUPLI"},
    {1006, "PBLSTROVERLAP"},           {1007, "PBLDBWIRENOTFOUND"},       {1008, "PBLDBCABLENOTFOUND"},
    {1009, "PBLCONFREGRACOMPEXISTBD"}, {1100, "PBLSTRREGRAFABRIDIFF"},    {1101, "PBLCONFREGRAACESSEXISTBD"},
    {2000, "PBLCONFREGRANIMPFIOLST"},  {2050, "PBLCONEXAOMANUALFIO"},     {3000, "PBLCONFREGRANIMPCABOLST"},
};

// The text run prints the drawing path on its first line and then one line per finding. The JSON
// findings must carry the same texts in the same order, counts that add up, and a key and at least
// one handle for each code. The demo covers all 15 codes of kRuleKeys.
TEST_F(CheckCommand, JsonHoldsTheFindingsOfTheTextRun)
{
    const HostRun text = vxhost({"check", "-l", kDemoLisp, kDemo});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.startsWith(kDemo + u'\n')) << text.out.left(200).toStdString();

    const QJsonObject report = jsonReport({kDemo});
    EXPECT_EQ(report["tool"].toString(), "vxhost");
    EXPECT_FALSE(report["version"].toString().isEmpty());
    const QJsonArray drawings = report["drawings"].toArray();
    ASSERT_EQ(drawings.size(), 1);
    const QJsonObject drawing = drawings[0].toObject();
    EXPECT_EQ(drawing["path"].toString(), kDemo);
    EXPECT_EQ(drawing["result"], QJsonValue(false));   // the demo has error findings
    EXPECT_EQ(drawing["cancelled"], QJsonValue(false));
    EXPECT_EQ(drawing["database"].toString(), "ok");

    const QJsonArray findings = drawing["findings"].toArray();
    EXPECT_EQ(texts(findings), findingLines(text.out));
    EXPECT_EQ(drawing["errors"].toInt() + drawing["warnings"].toInt(), findings.size());
    QSet<int> codes;
    int errors = 0;
    for (const QJsonValue& value : findings) {
        const QJsonObject finding = value.toObject();
        const int code = finding["code"].toInt();
        codes << code;
        EXPECT_EQ(finding["key"].toString(), kRuleKeys.value(code)) << code;
        EXPECT_TRUE(finding["text"].toString().contains(QStringLiteral("#%1, ").arg(code)));
        EXPECT_FALSE(finding["handles"].toArray().isEmpty()) << finding["text"].toString().toStdString();
        // The bool comparison adds 1 for each error.
        errors += finding["severity"].toString() == "error";
    }
    EXPECT_EQ(errors, drawing["errors"].toInt());
    EXPECT_EQ(codes.size(), 15) << "the demo has a finding of every rule";
}

// Each handle must open a live object in the demo read with ODA. A printed position ends the text
// exactly when JSON has x. The first handle is then a block reference at exactly x and y, and the
// field after the first '$' of its layer is the finding's page.
TEST_F(CheckCommand, HandlesNameTheObjectsAtThePrintedPositions)
{
    const QJsonArray findings = firstDrawing(jsonReport({kDemo}))["findings"].toArray();
    const std::unique_ptr<OdDbDatabase> demo = odReadDrawing(kDemo);
    int located = 0;
    for (const QJsonValue& value : findings) {
        const QJsonObject finding = value.toObject();
        const std::string text = finding["text"].toString().toStdString();
        for (const QJsonValue& handle : finding["handles"].toArray()) {
            const OdDbObjectId id = demo->getOdDbObjectId(OdDbHandle(handle.toString()));
            EXPECT_TRUE(id.isValid() && !id.isErased()) << handle.toString().toStdString() << " of " << text;
        }
        const QRegularExpressionMatch position = kPrintedPosition.match(finding["text"].toString());
        EXPECT_EQ(position.hasMatch(), !finding["x"].isNull()) << text;
        if (!position.hasMatch())
            continue;
        ++located;
        // std::trunc cuts toward zero, so a JSON x of -12.7 matches a printed -12.
        EXPECT_EQ(std::trunc(finding["x"].toDouble()), position.captured(1).toDouble()) << text;
        EXPECT_EQ(std::trunc(finding["y"].toDouble()), position.captured(2).toDouble()) << text;
        const OdDbObjectId named = demo->getOdDbObjectId(OdDbHandle(finding["handles"][0].toString()));
        const OdDbBlockReferencePtr reference = named.tryOpenObjectAs<OdDbBlockReference>();
        ASSERT_TRUE(reference) << text;
        EXPECT_DOUBLE_EQ(reference->position().x, finding["x"].toDouble()) << text;
        EXPECT_DOUBLE_EQ(reference->position().y, finding["y"].toDouble()) << text;
        EXPECT_EQ(reference->layer().section(u'$', 1, 1), finding["page"].toString()) << text;
    }
    EXPECT_GT(located, 0);
}

// For each of the first three located findings, a fresh vxhost goes to the first handle and prints
// the current layer, the number of gripped objects and the view centre, separated by '|', which
// gives exactly three parts.
TEST_F(CheckCommand, GoToTakesAHandleFromTheReport)
{
    const QJsonArray findings = firstDrawing(jsonReport({kDemo}))["findings"].toArray();
    const std::unique_ptr<OdDbDatabase> demo = odReadDrawing(kDemo);
    int visited = 0;
    for (const QJsonValue& value : findings) {
        const QJsonObject finding = value.toObject();
        if (finding["x"].isNull())
            continue;
        const QString handle = finding["handles"][0].toString();
        const HostRun run = vxhost({"-l", kDemoLisp, kDemo, "-e", QStringLiteral("(vxirparahandle \"%1\")").arg(handle),
                                    "-e", "(princ (getvar \"CLAYER\"))", "-e", "(princ \"|\")",
                                    "-e", "(princ (length (cadr (ssgetfirst))))", "-e", "(princ \"|\")",
                                    "-e", "(princ (getvar \"VIEWCTR\"))"});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QStringList shown = run.out.split(u'|');
        ASSERT_EQ(shown.size(), 3) << run.out.toStdString();
        const OdDbBlockReferencePtr reference =
            demo->getOdDbObjectId(OdDbHandle(handle)).openObjectAs<OdDbBlockReference>();
        // The page of the object is current, the object alone is selected, the view is on it.
        EXPECT_EQ(shown[0].section(u'$', 0, 0), reference->layer().section(u'$', 0, 0)) << handle.toStdString();
        EXPECT_EQ(shown[1], "1") << handle.toStdString();
        // VIEWCTR prints as "(x y z)"; the parentheses are stripped and the parts split on spaces,
        // and the centre must lie within 50 drawing units of the block's position.
        const QStringList centre = shown[2].mid(1, shown[2].size() - 2).split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(centre.size(), 2) << shown[2].toStdString();
        EXPECT_LT(std::hypot(centre[0].toDouble() - reference->position().x, centre[1].toDouble() - reference->position().y), 50.0)
            << handle.toStdString() << " " << shown[2].toStdString();
        if (++visited == 3)
            break;
    }
    EXPECT_EQ(visited, 3);
}

// With "--severity error" the error count is unchanged, the warnings drop to zero, and the
// remaining texts are the error texts of the full run in their original order. The text run uses
// the "--severity=error" form and must print the same lines.
TEST_F(CheckCommand, SeverityErrorLeavesWarningsOut)
{
    const QJsonObject all = firstDrawing(jsonReport({kDemo}));
    const QJsonObject errorsOnly = firstDrawing(jsonReport({"--severity", "error", kDemo}));
    ASSERT_GT(all["warnings"].toInt(), 0);
    EXPECT_EQ(errorsOnly["warnings"].toInt(), 0);
    EXPECT_EQ(errorsOnly["errors"].toInt(), all["errors"].toInt());
    QStringList errorTexts, warningTexts;
    for (const QJsonValue& finding : all["findings"].toArray())
        (finding["severity"].toString() == "error" ? errorTexts : warningTexts) << finding["text"].toString();
    EXPECT_EQ(texts(errorsOnly["findings"].toArray()), errorTexts);

    const HostRun text = vxhost({"check", "--severity=error", "-l", kDemoLisp, kDemo});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    EXPECT_EQ(findingLines(text.out), errorTexts);
}

// In the text report, the second drawing's section starts at its path on a line of its own, and no
// finding line follows it. Standard error is a pipe here, so no progress lines may appear.
TEST_F(CheckCommand, EveryDrawingGivenIsCheckedAndReported)
{
    const QJsonArray drawings = jsonReport({kDemo, kClean})["drawings"].toArray();
    ASSERT_EQ(drawings.size(), 2);
    EXPECT_EQ(drawings[0]["path"].toString(), kDemo);
    EXPECT_GT(drawings[0]["findings"].toArray().size(), 0);
    EXPECT_EQ(drawings[1]["path"].toString(), kClean);
    EXPECT_EQ(drawings[1]["findings"].toArray().size(), 0);
    EXPECT_EQ(drawings[1]["result"], QJsonValue(true));

    const HostRun text = vxhost({"check", "-l", kDemoLisp, kDemo, kClean});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    const qsizetype second = text.out.indexOf(u'\n' + kClean + u'\n');
    ASSERT_GT(second, 0);
    EXPECT_FALSE(findingLines(text.out.left(second)).isEmpty());
    EXPECT_TRUE(findingLines(text.out.mid(second)).isEmpty());
    EXPECT_TRUE(text.err.isEmpty()) << "no progress lines when standard error is no terminal: " << text.err.toStdString();
}

// The cases give the exit status scheme: 0 when the check ran, 5 with --exit-code-violations when
// findings remain, 1 when a file, module, script or output fails, and 2 for a usage error.
// Statuses 1 and 2 write to standard error, and a usage error prints nothing on standard output.
TEST_F(CheckCommand, ExitStatusTellsWhatHappened)
{
    QTemporaryDir scratch;
    const QString missing = scratch.filePath("missing.dxf");
    const struct {
        QStringList arguments;
        int status;
        const char* why;
    } cases[] = {
        {{"check", "-l", kDemoLisp, kDemo}, 0, "checked, findings not asked about"},
        {{"check", "--exit-code-violations", "-l", kDemoLisp, kClean}, 0, "checked, nothing found"},
        {{"check", "--exit-code-violations", "-l", kDemoLisp, kDemo}, 5, "findings remain"},
        {{"check", "--exit-code-violations", "-l", kDemoLisp, kClean, kDemo}, 5, "findings in the second drawing"},
        {{"check", "--exit-code-violations", "-l", kDemoLisp, missing, kDemo}, 1, "a drawing that cannot be opened"},
        {{"check", "--module", scratch.filePath("none.tx"), kDemo}, 1, "a module that cannot be loaded"},
        {{"check", "-l", scratch.filePath("none.lsp"), kDemo}, 1, "a script that cannot be read"},
        {{"check", "--output", scratch.filePath("no/such/folder/report.txt"), kDemo}, 1, "a report that cannot be written"},
        {{"check"}, 2, "no drawing"},
        {{"check", "--format", "xml", kDemo}, 2, "an unknown format"},
        {{"check", "--severity", "info", kDemo}, 2, "an unknown severity"},
        {{"check", kDemo, "--output"}, 2, "an option without its value"},
        {{"check", "-e", "(vxBuild)", kDemo}, 2, "an option of the interpreter run"},
        {{"--bogus"}, 2, "an unknown option"},
        {{"--headless=yes"}, 2, "a value for a switch"},
    };
    for (const auto& c : cases) {
        const HostRun run = vxhost(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.why << ": " << run.err.toStdString();
        if (c.status == 1 || c.status == 2) {
            EXPECT_FALSE(run.err.isEmpty()) << c.why;
        }
        if (c.status == 2) {
            EXPECT_TRUE(run.out.isEmpty()) << c.why << ": " << run.out.toStdString();
        }
    }
    // A report whose folder does not exist is not created, and no folders are created for it.
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath("no/such/folder/report.txt")));
}

// A drawing that cannot be opened makes the status 1 and is named on standard error and in its
// "failure" field, while the next drawing is still checked and passes.
TEST_F(CheckCommand, ADrawingThatCannotBeOpenedIsNamedAndTheOthersStillChecked)
{
    QTemporaryDir scratch;
    const QString missing = scratch.filePath("missing.dxf");
    const HostRun run = vxhost({"check", "--format", "json", "-l", kDemoLisp, missing, kClean});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(missing)) << run.err.toStdString();
    const QJsonArray drawings = QJsonDocument::fromJson(run.out.toUtf8())["drawings"].toArray();
    ASSERT_EQ(drawings.size(), 2);
    EXPECT_TRUE(drawings[0]["failure"].toString().contains(missing));
    EXPECT_EQ(drawings[1]["result"], QJsonValue(true));
}

// The settings copy is pointed at a database file that does not exist. The run then ends with
// status 1 and marks the drawing unreachable, and the first finding has code 0 with error severity
// and is counted among the errors.
TEST_F(CheckCommand, AnUnreachableDatabaseIsReportedAndFailsTheRun)
{
    QFile settings(programData.filePath(QStringLiteral("OE/OEREG2022SP0.xml")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray text = settings.readAll().replace("VXDADOS.MDB", "NO_SUCH_DATABASE.MDB");
    settings.close();
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate) && settings.write(text) == text.size());
    settings.close();

    const QJsonObject drawing = firstDrawing(jsonReport({kDemo}, 1));
    EXPECT_EQ(drawing["database"].toString(), "unreachable");
    EXPECT_EQ(drawing["result"], QJsonValue(false));
    const QJsonArray findings = drawing["findings"].toArray();
    ASSERT_FALSE(findings.isEmpty());
    EXPECT_EQ(findings[0]["code"].toInt(), 0);
    EXPECT_EQ(findings[0]["severity"].toString(), "error");
    int errors = 0;
    for (const QJsonValue& finding : findings)
        errors += finding["severity"].toString() == "error";
    EXPECT_EQ(drawing["errors"].toInt(), errors);
}

// With --output, standard output stays empty, and the only file left in the folder is the report
// itself.
TEST_F(CheckCommand, OutputGoesToTheFileAndNothingToStandardOutput)
{
    QTemporaryDir scratch;
    const QString path = scratch.filePath("report.json");
    const HostRun run = vxhost({"check", "--format=json", "--output", path, "-l", kDemoLisp, kClean});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(report["drawings"][0]["path"].toString(), kClean);
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files), QStringList{"report.json"}) << "no temporary file left";
}

// Paths a user reads use "/", whatever separators were given; the demo runs
// from any folder.
TEST_F(CheckCommand, PathsArePrintedWithSlashesFromAnyFolder)
{
    // Run from the program folder with backslash relative paths: the report and the error use '/'.
    // A second run from the root folder with absolute paths must still reach the database.
    const HostRun run = vxhost({"check", "-l", "demo\\demo.lsp", "demo\\demo_limpo.dxf", "demo\\none.dxf"},
                               QStringLiteral(VX_BIN_DIR));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.startsWith("demo/demo_limpo.dxf\n")) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("demo/none.dxf")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(u'\\')) << run.err.toStdString();

    const HostRun elsewhere = vxhost({"check", "--format", "json", "-l", kDemoLisp, kDemo}, QDir::rootPath());
    ASSERT_EQ(elsewhere.status, 0) << elsewhere.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(elsewhere.out.toUtf8())["drawings"][0]["database"].toString(), "ok");
}

// A copy of bin/ elsewhere runs the demo with its own settings: they hold no
// path of the build folder.
TEST_F(CheckCommand, AMovedProgramFolderStillRunsTheDemo)
{
    // The settings must not contain the build folder path; "cp -a" with "/." copies the folder's
    // contents, hidden files included, and the copied vxhost runs there with the same error and
    // warning counts as the original.
    QFile settings(QStringLiteral(VX_BIN_DIR "/settings/OE/OEREG2022SP0.xml"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains(QByteArray(VX_BIN_DIR)));

    QTemporaryDir moved;
    QProcess copy;
    copy.start(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(VX_BIN_DIR "/."), moved.path()});
    ASSERT_TRUE(copy.waitForFinished(120000) && copy.exitCode() == 0) << copy.readAllStandardError().data();
    const HostRun run = vxhost({"check", "--format", "json", "-l", "demo/demo.lsp", "demo/demo.dxf"}, moved.path(),
                               moved.filePath("vxhost"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject drawing = QJsonDocument::fromJson(run.out.toUtf8())["drawings"][0].toObject();
    EXPECT_EQ(drawing["database"].toString(), "ok");
    const QJsonObject original = firstDrawing(jsonReport({kDemo}));
    EXPECT_EQ(drawing["errors"], original["errors"]);
    EXPECT_EQ(drawing["warnings"], original["warnings"]);
}

TEST_F(CheckCommand, ProgressLinesGoToATerminalOnly)
{
    // script -qec runs the command under a pseudo-terminal, with /dev/null as its typescript.
    // Standard output is redirected to the report inside the command, so what script passes on is
    // the terminal output, which is where the progress lines appear.
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        GTEST_SKIP() << "script (util-linux) is not installed: no terminal to show progress on";
    QTemporaryDir scratch;
    const QString report = scratch.filePath("report.txt");
    // Standard error is the terminal that script makes; the report goes to a file.
    const QString command = QStringLiteral("'%1' check -l '%2' '%3' '%4' > '%5'")
                                .arg(QStringLiteral(VXHOST), kDemoLisp, kDemo, kClean, report);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PROGRAMDATA"), programData.path());
    process.setProcessEnvironment(environment);
    process.start(script, {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString terminal = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(terminal.contains("checking 1 of 2: demo.dxf")) << terminal.toStdString();
    EXPECT_TRUE(terminal.contains("checking 2 of 2: demo_limpo.dxf")) << terminal.toStdString();
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("checking")) << "nothing of the progress in the report";
}

// Every finding of the JSON run is a row of the HTML report under the same number;
// every finding the check located has its mark, at its position, in its severity's
// colour; pages without findings are named and not drawn; nothing comes from the network.
TEST_F(CheckCommand, HtmlMarksEveryLocatedFindingOnItsPage)
{
    // Row ids are "d0-r<n>" and mark ids "d0-f<n>", where n is the 1-based index in the JSON
    // findings. Texts are HTML-escaped and then regex-escaped before matching. Each mark's stroke
    // colour depends on severity, and cx and cy equal the finding's x and y to within 1e-3. Pages
    // 1 to 3 get headings, CAPA and INDICE are only listed, and none of the listed fetch markers
    // may appear.
    const QJsonArray findings = firstDrawing(jsonReport({kDemo}))["findings"].toArray();
    ASSERT_FALSE(findings.isEmpty());
    QTemporaryDir scratch;
    const QString path = scratch.filePath("report.html");
    const HostRun run = vxhost({"check", "--format", "html", "--output", path, "-l", kDemoLisp, kDemo});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());

    int located = 0;
    for (int i = 0; i < findings.size(); ++i) {
        const QJsonObject finding = findings[i].toObject();
        const int number = i + 1;
        const QRegularExpression row(QStringLiteral("<tr id=\"d0-r%1\"[^>]*>.*%2")
                                         .arg(number)
                                         .arg(QRegularExpression::escape(finding["text"].toString().toHtmlEscaped())));
        EXPECT_TRUE(row.match(html).hasMatch()) << "row " << number;
        if (finding["x"].isNull())
            continue;
        ++located;
        const QRegularExpression mark(QStringLiteral("<g class=\"mark\" id=\"d0-f%1\">.*?<circle fill=\"#ffffff\""
                                                     "[^>]*stroke=\"(#[0-9a-f]+)\"[^>]* cx=\"([-0-9.e]+)\" cy=\"([-0-9.e]+)\"")
                                          .arg(number));
        const QRegularExpressionMatch match = mark.match(html);
        ASSERT_TRUE(match.hasMatch()) << "mark " << number;
        EXPECT_EQ(match.captured(1), finding["severity"] == "error" ? "#c00000" : "#e07000") << "mark " << number;
        EXPECT_NEAR(match.captured(2).toDouble(), finding["x"].toDouble(), 1e-3) << "mark " << number;
        EXPECT_NEAR(match.captured(3).toDouble(), finding["y"].toDouble(), 1e-3) << "mark " << number;
    }
    EXPECT_GT(located, 0);
    for (const QString& page : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
        EXPECT_TRUE(html.contains(QStringLiteral("<h3>Page %1</h3>").arg(page))) << page.toStdString();
    EXPECT_TRUE(html.contains("Pages without findings: CAPA, INDICE"));
    EXPECT_FALSE(html.contains("<h3>Page CAPA</h3>"));
    for (const char* fetched : {"src=", "<link", "@import", "url(", "https://"})
        EXPECT_FALSE(html.contains(QLatin1String(fetched))) << fetched;
}

// "--page 2" writes that page alone as SVG to standard output. Without --page, the whole drawing
// goes to the output file and both pages' titles appear.
TEST_F(CheckCommand, RenderDrawsOnePageOrTheWholeDrawing)
{
    const HostRun page = vxhost({"render", "--page", "2", kDemo});
    ASSERT_EQ(page.status, 0) << page.err.toStdString();
    EXPECT_TRUE(page.out.startsWith("<?xml")) << page.out.left(200).toStdString();
    // Each page's title block names it: Comando is page 2, Potencia page 1.
    EXPECT_TRUE(page.out.contains(">Comando</text>"));
    EXPECT_FALSE(page.out.contains(">Potencia</text>"));
    EXPECT_FALSE(page.out.contains("not drawn"));

    QTemporaryDir scratch;
    const QString path = scratch.filePath("demo.svg");
    const HostRun whole = vxhost({"render", "--output", path, kDemo});
    ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
    EXPECT_TRUE(whole.out.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    EXPECT_TRUE(svg.contains(">Comando</text>") && svg.contains(">Potencia</text>"));
}

// A page that does not exist, a drawing that cannot be opened and an unwritable output give 1. Two
// drawings or an unknown option give 2.
TEST_F(CheckCommand, RenderFailuresExitWithTheirStatus)
{
    const HostRun noPage = vxhost({"render", "--page", "9", kDemo});
    EXPECT_EQ(noPage.status, 1);
    EXPECT_TRUE(noPage.err.contains("no page of layer \"9\"")) << noPage.err.toStdString();
    EXPECT_TRUE(noPage.out.isEmpty());

    const HostRun missing = vxhost({"render", QStringLiteral("/nonexistent/drawing.dxf")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("cannot open drawing")) << missing.err.toStdString();

    EXPECT_EQ(vxhost({"render", kDemo, kClean}).status, 2);
    EXPECT_EQ(vxhost({"render", "--colour", "red", kDemo}).status, 2);
    EXPECT_EQ(vxhost({"render", "--output", "/nonexistent/folder/x.svg", kDemo}).status, 1);
}

}  // namespace
