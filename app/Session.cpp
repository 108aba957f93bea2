/*
 * Runs the interpreter session and holds the helpers the other commands share: complaints on
 * standard error, script reading, and output to a file or to standard output. startHost comes
 * first: it creates the host, queues the dialog answers, then loads the module. runSession then
 * opens the drawings, or one document without a path. It evaluates the -e and -l steps in order;
 * with no steps it runs a terminal prompt or evaluates all of standard input. Finally it drops the
 * module before closing the documents, and its exit status is the first failure seen, else the
 * answers' status.
 */
#include "app/Session.h"

#include "platform/host/HostCommands.h"
#include "platform/host/HostKernel.h"
#include "platform/host/ModuleLoader.h"
#include "platform/host/lisp/LispError.h"
#include "platform/host/lisp/Reader.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Folders.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>
#include <exception>
#include <optional>
#include <unistd.h>

void complain(const QString& message)
{
    // Flushing standard output first keeps this message after any output already buffered when
    // both streams end up in the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "vxhost: %s\n", message.toLocal8Bit().constData());
}

bool readScript(const QString& path, QString& text)
{
    QFile file(win::ToNativePath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        complain(QStringLiteral("cannot read script %1: %2").arg(win::ToNativePath(path), file.errorString()));
        return false;
    }
    text = QString::fromUtf8(file.readAll());
    return true;
}

bool writeOutputFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(win::ToNativePath(path));
    // The content is committed only when every byte was written; without the commit, QSaveFile
    // discards its temporary file and the target keeps its old contents.
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit())
        return true;
    complain(QStringLiteral("cannot write %1: %2").arg(win::ToNativePath(path), file.errorString()));
    return false;
}

void writeStandardOutput(const QByteArray& content)
{
    std::fwrite(content.constData(), 1, static_cast<size_t>(content.size()), stdout);
    std::fflush(stdout);
}

std::unique_ptr<host::LoadedModule> startHost(const Options& options, const QString& defaultModulePath)
{
    // Headless is the offscreen platform, which the host takes when there is no display.
    if (options.headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    host::CreateHost();
    host::SetCommandLineErrorEcho(true);
    for (const QString& answer : options.answers)
        win::QueueAnswer(answer);
    const QString modulePath = options.modulePath.isEmpty() ? defaultModulePath : options.modulePath;
    try {
        return host::LoadedModule::load(win::ToNativePath(modulePath));
    } catch (const std::exception& error) {
        complain(QString::fromLocal8Bit(error.what()));
        return nullptr;
    }
}

// Dialogs left without an answer and answers not taken end the run with status 1.
int answersStatus()
{
    int status = kExitOk;
    // Each count is reported on its own. For example, two unused answers and one cancelled dialog
    // give two complaints and status 1.
    if (const int unused = win::PendingAnswers(); unused > 0) {
        complain(QStringLiteral("%1 --answer value(s) left unused").arg(unused));
        status = kExitFailure;
    }
    if (win::UnansweredDialogs() > 0) {
        complain(QStringLiteral("%1 dialog(s) had no answer and were cancelled").arg(win::UnansweredDialogs()));
        status = kExitFailure;
    }
    if (win::RefusedAnswers() > 0) {
        complain(QStringLiteral("%1 answer(s) not taken by their dialog").arg(win::RefusedAnswers()));
        status = kExitFailure;
    }
    return status;
}

namespace {

// True when the text holds only whole expressions (a prompt line may continue).
bool isComplete(const QString& text)
{
    lisp::Reader reader(text);
    try {
        while (!reader.atEnd())
            reader.read();
    } catch (const lisp::LispError& error) {
        // A "malformed" reason is taken as an unfinished expression, so the prompt waits for more
        // lines. Any other reader error counts as complete, so that evaluating the text reports
        // it.
        return !error.reason.startsWith(QLatin1String("malformed"));
    }
    return true;
}

// The prompt's input: one stream, shared with the dialogs' questions.
QTextStream& terminalInput()
{
    // One static stream, so that the prompt and askOnTerminal read from the same buffer of
    // standard input.
    static QTextStream in(stdin);
    return in;
}

// Headless at a terminal, a dialog without a queued answer asks the person.
std::optional<QString> askOnTerminal(const QString& question)
{
    std::fputs(question.toUtf8().constData(), stdout);
    std::fflush(stdout);
    const QString line = terminalInput().readLine();
    // A null line means standard input ended, so no answer is given.
    if (line.isNull())
        return std::nullopt;
    return line;
}

int interactive()
{
    if (win::IsHeadless())
        win::SetAnswerPrompt(askOnTerminal);
    QTextStream& in = terminalInput();
    QString pending;
    int errors = 0;
    while (true) {
        // The prompt is printed only before a new expression; continuation lines get none.
        std::fputs(pending.isEmpty() ? "Command: " : "", stdout);
        std::fflush(stdout);
        const QString line = in.readLine();
        if (line.isNull())
            break;
        // Lines gather with their newlines until the whole text is complete. For example, "(setq
        // a" and then "1)" are evaluated together as one text.
        pending += line + QLatin1Char('\n');
        if (!isComplete(pending))
            continue;
        const host::Evaluation evaluation = host::Evaluate(pending);
        pending.clear();
        errors += evaluation.errors;
        if (!evaluation.value.isEmpty())
            std::printf("%s\n", evaluation.value.toUtf8().constData());
    }
    std::fputs("\n", stdout);
    // Any evaluation error during the session gives status 1, whatever the count.
    return errors ? 1 : 0;
}

}  // namespace

int runSession(const Options& options, const QString& defaultModulePath)
{
    std::unique_ptr<host::LoadedModule> module = startHost(options, defaultModulePath);
    if (!module)
        return kExitFailure;
    host::SetCommandLineCapture(false);
    host::SetCommandLineEcho(true);

    int status = kExitOk;
    try {
        for (const QString& drawing : options.drawings)
            host::OpenDocument(win::ToNativePath(drawing));
        if (options.drawings.isEmpty())
            host::OpenDocument();
    } catch (const std::exception& error) {
        complain(QStringLiteral("cannot open drawing: %1").arg(QString::fromUtf8(error.what())));
        status = kExitFailure;
    }

    // Steps run only if every drawing opened; one failing drawing skips all of them.
    if (status == 0) {
        for (const Step& step : options.steps) {
            QString text = step.text;
            // An unreadable script stops the remaining steps, while an evaluation error does not:
            // later steps still run.
            if (step.kind == Step::ScriptFile && !readScript(step.text, text)) {
                status = kExitFailure;
                break;
            }
            if (host::Evaluate(text).errors)
                status = kExitFailure;
        }
        if (options.steps.empty()) {
            // With no steps, a terminal gets the prompt loop, while piped input is read whole and
            // evaluated as one text.
            if (isatty(STDIN_FILENO)) {
                status = interactive();
            } else {
                QTextStream in(stdin);
                if (host::Evaluate(in.readAll()).errors)
                    status = kExitFailure;
            }
        }
    }
    // A save that failed during the run gives status 1 even when every evaluation succeeded.
    if (host::FailedSaves() > 0)
        status = 1;
    std::fflush(stdout);
    module.reset();  // the module leaves every document before they close
    host::CloseAllDocuments();
    // The answers are checked after the documents close, and their complaints are printed even
    // when the status is already a failure; the earlier status still wins.
    const int answers = answersStatus();
    return status != 0 ? status : answers;
}
