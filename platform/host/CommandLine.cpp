#include "platform/host/CommandLine.h"

#include <cstdio>

namespace host {
namespace {

struct CommandLineState {
    QString captured;
    bool echo = false;
    bool capture = true;
};

CommandLineState& state()
{
    static CommandLineState s;
    return s;
}

}  // namespace

void WriteCommandLine(const QString& text)
{
    CommandLineState& s = state();
    if (s.capture)
        s.captured += text;
    if (s.echo) {
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
        std::fflush(stdout);
    }
}

QString TakeCommandLineOutput()
{
    QString text;
    text.swap(state().captured);
    return text;
}

const QString& PeekCommandLineOutput() { return state().captured; }

void SetCommandLineEcho(bool toStandardOutput) { state().echo = toStandardOutput; }

void SetCommandLineCapture(bool keep)
{
    state().capture = keep;
    if (!keep)
        state().captured.clear();
}

}  // namespace host
