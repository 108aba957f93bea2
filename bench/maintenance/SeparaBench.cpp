// (separa text separators) as the add-in calls it, through the interpreter, with a
// text and a separator of the same length (n characters each): the time per
// character stays flat as n grows when the split is linear in both.
#include "bench/support/BenchHost.h"
#include "platform/host/HostKernel.h"
#include "src/module/Handlers.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

// Words of five letters between commas; the separator holds the comma among n - 1
// characters that the text never uses.
void BM_Separa(benchmark::State& state)
{
    const qsizetype n = qsizetype(state.range(0));
    QString text;
    text.reserve(n);
    while (text.size() < n)
        text += text.size() % 6 == 5 ? QChar(u',') : QChar(char16_t(u'a' + text.size() % 6));
    QString separators(QStringLiteral(","));
    while (separators.size() < n)
        separators += QChar(char16_t(0x4E00 + separators.size() % 0x5000));   // CJK ideographs
    host::CloseAllDocuments();
    host::OpenDocument();
    host::DefineFunction(u"separa", vxfn::separa);
    host::SetVariable(QStringLiteral("TEXTO"), text);
    host::SetVariable(QStringLiteral("SEPARADORES"), separators);
    for (auto _ : state) {
        const host::Evaluation split = host::Evaluate(QStringLiteral("(length (separa TEXTO SEPARADORES))"));
        if (!split.ok())
            state.SkipWithError(split.output.toStdString().c_str());
        state.counters["pieces"] = split.value.toDouble();
    }
    state.SetBytesProcessed(state.iterations() * n * 2 * qsizetype(sizeof(QChar)));
}

BENCHMARK(BM_Separa)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunHostBenchmarks(argc, argv);
}
