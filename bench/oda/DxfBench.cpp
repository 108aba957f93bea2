// DXF load and save speed and peak memory on the generated project drawings (1 k, 10 k,
// 100 k components: block references with three attributes and XData each), in one run
// beside ezdxf reading the same files and a bare group-code tokenizer (lines paired into
// code and value, no objects) as the floor any reader stands on.
//
// Times are CPU seconds of the reading process, so that other work on a shared machine
// does not count. Peak memory is measured in a fresh process (this program started again with
// "--peak-load FILE", or Python for ezdxf): the growth of the resident set from just
// before reading to its high-water mark, so libraries and interpreter do not count.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <charconv>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>

#include "platform/oda/OdDbDatabase.h"

namespace {

QString DrawingPath(int64_t components)
{
    return QStringLiteral(VX_BENCH_DRAWINGS_DIR "/project_%1.dxf").arg(components);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Kilobytes of one line of /proc/self/status ("VmRSS", "VmHWM").
int64_t ProcStatusBytes(const char* field)
{
    const QByteArray status = ReadFile(QStringLiteral("/proc/self/status"));
    const qsizetype at = status.indexOf(field);
    if (at < 0)
        return 0;
    return status.mid(at + qsizetype(std::strlen(field)) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
}

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Figures {
    double seconds = 0;   // per pass
    int64_t peakGrowth = 0;
};
// (what, components) -> figures, for the closing table
std::map<std::pair<std::string, int64_t>, Figures> g_figures;

// Counts tags the way the simplest reader would: split lines, pair them, parse the
// group code. The result is used so the loop cannot be optimised away.
int64_t TokenizeOnly(std::string_view text)
{
    int64_t tags = 0, codeSum = 0;
    const char* pos = text.data();
    const char* end = pos + text.size();
    while (pos < end) {
        const char* codeEnd = static_cast<const char*>(std::memchr(pos, '\n', size_t(end - pos)));
        if (!codeEnd)
            break;
        const char* codeStart = pos;
        while (codeStart < codeEnd && *codeStart == ' ')
            ++codeStart;
        int code = 0;
        std::from_chars(codeStart, codeEnd, code);
        pos = codeEnd + 1;
        const char* valueEnd = static_cast<const char*>(std::memchr(pos, '\n', size_t(end - pos)));
        pos = valueEnd ? valueEnd + 1 : end;
        codeSum += code;
        ++tags;
    }
    return tags + codeSum;
}

// Runs this program again to read one drawing; the child prints its memory growth.
int64_t PeakGrowthOfOwnLoad(const QString& path)
{
    QProcess child;
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), {QStringLiteral("--peak-load"), path});
    child.waitForFinished(-1);
    return child.readAllStandardOutput().trimmed().toLongLong();
}

const char* const kEzdxfScript = R"(
import sys, time, ezdxf
def status(field):
    with open('/proc/self/status') as f:
        for line in f:
            if line.startswith(field):
                return int(line.split()[1]) * 1024
before = status('VmRSS')
start = time.process_time()
doc = ezdxf.readfile(sys.argv[1])
print(time.process_time() - start, status('VmHWM') - before)
)";

void BM_Load(benchmark::State& state)
{
    const QString path = DrawingPath(state.range(0));
    const int64_t size = QFileInfo(path).size();
    double seconds = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        std::unique_ptr<OdDbDatabase> database = odReadDrawing(path);
        benchmark::DoNotOptimize(database.get());
        seconds += CpuSeconds() - start;
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    Figures& figures = g_figures[{"load", state.range(0)}];
    figures.seconds = seconds / double(state.iterations());
    figures.peakGrowth = PeakGrowthOfOwnLoad(path);
    state.counters["peak/file"] = double(figures.peakGrowth) / double(size);
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_Save(benchmark::State& state)
{
    const QString path = DrawingPath(state.range(0));
    const std::unique_ptr<OdDbDatabase> database = odReadDrawing(path);
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.dxf"));
    double seconds = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        odWriteDrawing(*database, saved, QStringLiteral("AC1032"));
        seconds += CpuSeconds() - start;
    }
    g_figures[{"save", state.range(0)}].seconds = seconds / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * QFileInfo(saved).size());
}

void BM_Tokenizer(benchmark::State& state)
{
    const QString path = DrawingPath(state.range(0));
    const int64_t size = QFileInfo(path).size();
    double seconds = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        const QByteArray bytes = odReadDrawingBytes(path);   // the file read as the loader reads it
        benchmark::DoNotOptimize(TokenizeOnly(std::string_view(bytes.constData(), size_t(bytes.size()))));
        seconds += CpuSeconds() - start;
    }
    g_figures[{"tokenizer", state.range(0)}].seconds = seconds / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * size);
}

// ezdxf times its own readfile (interpreter start-up not counted).
void BM_Ezdxf(benchmark::State& state)
{
    const QString path = DrawingPath(state.range(0));
    const int64_t size = QFileInfo(path).size();
    Figures figures;
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral(VX_PYTHON3), {QStringLiteral("-c"), QString::fromLatin1(kEzdxfScript), path});
        python.waitForFinished(-1);
        const QList<QByteArray> out = python.readAllStandardOutput().trimmed().split(' ');
        if (python.exitCode() != 0 || out.size() != 2) {
            state.SkipWithError("ezdxf could not read the drawing");
            return;
        }
        figures.seconds = out[0].toDouble();
        figures.peakGrowth = out[1].toLongLong();
        state.SetIterationTime(figures.seconds);
    }
    g_figures[{"ezdxf", state.range(0)}] = figures;
    state.counters["peak/file"] = double(figures.peakGrowth) / double(size);
    state.SetBytesProcessed(state.iterations() * size);
}

BENCHMARK(BM_Tokenizer)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Load)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Save)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Ezdxf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void PrintTable()
{
    std::printf("\n%-10s %9s %9s %9s %9s %9s %10s %9s %10s\n", "components", "file MB", "load MB/s", "ezdxf",
                "tokenizer", "save MB/s", "x ezdxf", "tok/load", "peak/file");
    for (const int64_t count : {1000, 10000, 100000}) {
        const auto find = [&](const char* what) {
            const auto it = g_figures.find({what, count});
            return it == g_figures.end() ? Figures{} : it->second;
        };
        const Figures load = find("load"), save = find("save"), ezdxf = find("ezdxf"), tokenizer = find("tokenizer");
        if (load.seconds == 0)
            continue;
        const double megabytes = double(QFileInfo(DrawingPath(count)).size()) / 1e6;
        const auto rate = [&](const Figures& f) { return f.seconds > 0 ? megabytes / f.seconds : 0.0; };
        std::printf("%-10lld %9.1f %9.1f %9.2f %9.1f %9.1f %10.1f %9.2f %10.2f\n", static_cast<long long>(count),
                    megabytes, rate(load), rate(ezdxf), rate(tokenizer), rate(save),
                    ezdxf.seconds > 0 ? ezdxf.seconds / load.seconds : 0.0,
                    tokenizer.seconds > 0 ? load.seconds / tokenizer.seconds : 0.0,
                    double(load.peakGrowth) / (megabytes * 1e6));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--peak-load") {
        const int64_t before = ProcStatusBytes("VmRSS:");
        const std::unique_ptr<OdDbDatabase> database = odReadDrawing(QString::fromLocal8Bit(argv[2]));
        std::printf("%lld\n", static_cast<long long>(ProcStatusBytes("VmHWM:") - before));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintTable();
    return 0;
}
