/*
 * Runs the rule check over a list of drawings and reports the outcome. runCheck reads every script
 * step up front and starts the host module. For each drawing it calls checkDrawing, which opens
 * the document, lets runChecker evaluate the scripts and then the check expression, and closes it
 * again. A FindingCollector registered with the host gathers the records filed during that
 * evaluation into the drawing's DrawingReport. Reports are either streamed as text per drawing or
 * gathered and written at the end, and the exit status combines unchecked drawings, the answers
 * status and, on request, remaining findings.
 */
#include "app/CheckCommand.h"

#include "app/DrawingReport.h"
#include "app/HtmlReport.h"
#include "app/Session.h"
#include "platform/host/HostKernel.h"
#include "platform/host/ModuleLoader.h"
#include "platform/win/Folders.h"

#include <QFileInfo>
#include <cstdio>
#include <exception>
#include <optional>
#include <unistd.h>

namespace {

// The records of one check run, as the module files them.
class FindingCollector : public host::CheckListener {
public:
    // Registers itself as the host's check listener for its whole lifetime and clears the
    // registration when destroyed; copying is deleted so that no copy can clear it early.
    FindingCollector() { host::SetCheckListener(this); }
    ~FindingCollector() override { host::SetCheckListener(nullptr); }
    FindingCollector(const FindingCollector&) = delete;
    FindingCollector& operator=(const FindingCollector&) = delete;

    void finding(const host::CheckFinding& finding) override { findings.push_back(finding); }
    void checkEnded(const host::CheckOutcome& ended) override { outcome = ended; }

    std::vector<host::CheckFinding> findings;
    // Stays empty unless the module reports the end of the check, and runChecker treats an empty
    // value as a check that did not finish.
    std::optional<host::CheckOutcome> outcome;
};

struct Script {
    QString path;
    QString text;
};

// Evaluates each script in the open document and stops at the first one that errs, with a failure
// naming it; only then is the check evaluated. result is true only for the exact value T. Findings
// and printed text are kept even when the check does not finish, while cancelled and
// databaseReachable are copied only from a reported outcome and otherwise keep their defaults.
void runChecker(DrawingReport& report, const std::vector<Script>& scripts)
{
    for (const Script& script : scripts) {
        if (host::Evaluate(script.text).errors) {
            report.failure = QStringLiteral("%1 ended in an error in %2").arg(script.path, report.path);
            return;
        }
    }
    // Created after the scripts have run, so only records filed while the check expression is
    // evaluated reach this report.
    FindingCollector collector;
    const host::Evaluation check = host::Evaluate(QStringLiteral("(vxBuild)"));
    report.text = check.output;
    report.result = check.value == QLatin1String("T");
    report.findings = std::move(collector.findings);
    if (check.errors || !collector.outcome) {
        report.failure = QStringLiteral("the check of %1 did not run to its end").arg(report.path);
        return;
    }
    report.cancelled = collector.outcome->cancelled;
    report.databaseReachable = collector.outcome->databaseReachable;
    // Neither case sets failure, but checked() turns false for both.
    if (report.cancelled)
        complain(QStringLiteral("the check of %1 was cancelled").arg(report.path));
    if (!report.databaseReachable)
        complain(QStringLiteral("the check of %1 could not reach the project database").arg(report.path));
}

// When the document cannot be opened, the report carries the exception's message as its failure,
// and nothing is evaluated or closed.
DrawingReport checkDrawing(const QString& path, const std::vector<Script>& scripts)
{
    DrawingReport report;
    report.path = win::ToNativePath(path);
    CFxDocument* document = nullptr;
    try {
        document = host::OpenDocument(report.path);
    } catch (const std::exception& error) {
        report.failure = QStringLiteral("cannot open drawing: %1").arg(QString::fromUtf8(error.what()));
        return report;
    }
    host::TakeCommandLineOutput();
    runChecker(report, scripts);
    host::CloseDocument(document);
    host::TakeCommandLineOutput();
    return report;
}

}  // namespace

int runCheck(const Options& options, const QString& defaultModulePath, const QString& version)
{
    const CheckOptions& check = options.check;
    std::vector<Script> scripts;
    // Every script is read before the module starts, so an unreadable file ends the run before any
    // drawing is opened; each script's text is then evaluated in every drawing.
    for (const Step& step : options.steps) {
        Script script{win::ToNativePath(step.text), QString()};
        if (!readScript(step.text, script.text))
            return kExitFailure;
        scripts.push_back(std::move(script));
    }
    std::unique_ptr<host::LoadedModule> module = startHost(options, defaultModulePath);
    if (!module)
        return kExitFailure;
    host::SetCommandLineEcho(false);
    host::SetCommandLineCapture(true);

    const bool json = check.format == CheckOptions::Format::Json;
    // Text with no output file is written drawing by drawing as each check ends; every other
    // combination is collected and written once after the loop.
    const bool streamText = check.format == CheckOptions::Format::Text && check.outputPath.isEmpty();
    // Progress shows only for more than one drawing and only when standard error is a terminal,
    // e.g. "checking 2 of 3: a.dwg".
    const bool showProgress = options.drawings.size() > 1 && isatty(STDERR_FILENO);
    std::vector<DrawingReport> reports;
    int status = kExitOk;
    for (int i = 0; i < options.drawings.size(); ++i) {
        const QString& path = options.drawings.at(i);
        if (showProgress)
            std::fprintf(stderr, "vxhost: checking %d of %d: %s\n", i + 1, static_cast<int>(options.drawings.size()),
                         QFileInfo(win::ToNativePath(path)).fileName().toLocal8Bit().constData());
        DrawingReport report = checkDrawing(path, scripts);
        if (!report.failure.isEmpty())
            complain(report.failure);
        // A drawing not checked through sets the failure status, but the loop goes on with the
        // remaining drawings.
        if (!report.checked())
            status = kExitFailure;
        // Filtering comes before streaming or storing, so warnings are absent from every format
        // and from the violations test at the end.
        if (check.errorsOnly)
            KeepErrorsOnly(report);
        if (streamText)
            writeStandardOutput(TextReport(report).toUtf8());
        reports.push_back(std::move(report));
    }
    module.reset();  // the module leaves every document before they close
    host::CloseAllDocuments();
    // answersStatus is called in every case, but its result replaces the status only when every
    // drawing was checked.
    if (const int answers = answersStatus(); status == kExitOk)
        status = answers;

    if (!streamText) {
        QByteArray content;
        if (json) {
            content = JsonReport(reports, version);
        } else if (check.format == CheckOptions::Format::Html) {
            content = HtmlReport(reports, version);
        } else {
            for (const DrawingReport& report : reports)
                content += TextReport(report).toUtf8();
        }
        if (check.outputPath.isEmpty())
            writeStandardOutput(content);
        else if (!writeOutputFile(check.outputPath, content))
            return kExitFailure;
    }
    // A failure status outranks violations. kExitViolations needs --exit-code-violations and at
    // least one finding left after filtering, so with --severity error and only warnings found,
    // the result is kExitOk.
    if (status != kExitOk)
        return status;
    const bool findingsRemain = std::any_of(reports.begin(), reports.end(),
                                            [](const DrawingReport& report) { return !report.findings.empty(); });
    return check.exitCodeViolations && findingsRemain ? kExitViolations : kExitOk;
}
