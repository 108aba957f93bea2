/*
 * Sends command-line text to one shared state: it is kept in captured while capture is on, and
 * echoed when enabled, ordinary text to standard output and errors to standard error. Taking the
 * kept text leaves it empty.
 */
#include "platform/host/CommandLine.h"

#include <cstdio>

namespace host {
namespace {

struct CommandLineState {
    QString captured;
    bool echo = false;
    bool errorEcho = false;
    bool capture = true;
};

CommandLineState& state()
{
    static CommandLineState s;
    return s;
}

void echo(const QString& text, FILE* stream)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    // Flushed at once so each piece appears as soon as it is written.
    std::fflush(stream);
}

}  // namespace

void WriteCommandLine(const QString& text)
{
    CommandLineState& s = state();
    if (s.capture)
        s.captured += text;
    if (s.echo)
        echo(text, stdout);
}

void WriteCommandLineError(const QString& text)
{
    CommandLineState& s = state();
    if (s.capture)
        s.captured += text;
    if (s.errorEcho) {
        std::fflush(stdout);  // the error follows what was printed before it
        echo(text, stderr);
    }
}

QString TakeCommandLineOutput()
{
    QString text;
    // Swapping leaves captured empty, so the next take returns only text written since.
    text.swap(state().captured);
    return text;
}

const QString& PeekCommandLineOutput() { return state().captured; }

void SetCommandLineEcho(bool toStandardOutput) { state().echo = toStandardOutput; }

void SetCommandLineErrorEcho(bool toStandardError) { state().errorEcho = toStandardError; }

void SetCommandLineCapture(bool keep)
{
    state().capture = keep;
    // Turning capture off also discards what was kept.
    if (!keep)
        state().captured.clear();
}

}  // namespace host
