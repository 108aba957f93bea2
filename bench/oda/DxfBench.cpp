// DXF load and save speed and peak memory on the generated project drawings (1 k, 10 k,
// 100 k components: block references with three attributes and XData each), in one run
// beside ezdxf reading the same files and a bare group-code tokenizer (lines paired into
// code and value, no objects) as the floor any reader stands on; and the 100 k drawing
// as a 2000 file, read and written in its code page.
//
// Times are CPU seconds of the reading process, so that other work on a shared machine
// does not count. Two comparisons with the tokenizer, each like with like:
// - repeated: in this process, each reader run again and again for some seconds, so that
//   both mostly read into memory their earlier runs gave back; their ratio is taken in
//   seven rounds that alternate between them, the median of the rounds' ratios, as the
//   machine's speed drifts over the seconds between the two benchmarks;
// - fresh process: this program started again for one read ("--fresh-load FILE",
//   "--fresh-tokenize FILE"), tokenizer and loader in turn, pair by pair, the median of
//   the pairs' ratios taken: the memory a read touches is then new to it, which on some
//   machines costs more than parsing. ezdxf is timed the same way, in a fresh Python.
// Peak memory is the growth of a fresh process's resident set from just before reading to
// its high-water mark, so libraries and interpreter do not count.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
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
    double ratio = 0;   // load over tokenizer, the median of pairs or rounds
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

template <class T> T Median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs this program again to read one drawing one way ("--fresh-load", "--fresh-tokenize");
// the child prints its CPU seconds and memory growth.
Figures FreshRead(const char* mode, const QString& path)
{
    QProcess child;
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), {QLatin1String(mode), path});
    child.waitForFinished(-1);
    const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || out.size() != 2)
        return {};
    return {out[0].toDouble(), out[1].toLongLong()};
}

// Tokenizer and loader in fresh processes, in turn: medians of the times, of the pairs'
// ratios and of the loader's peak growth.
Figures FreshLoadAgainstTokenizer(const QString& path, Figures& tokenizer)
{
    constexpr int kPairs = 5;
    std::vector<double> tokens, loads, ratios;
    std::vector<int64_t> peaks;
    for (int pair = 0; pair < kPairs; ++pair) {
        const Figures token = FreshRead("--fresh-tokenize", path);
        const Figures load = FreshRead("--fresh-load", path);
        if (token.seconds <= 0 || load.seconds <= 0)
            return {};
        tokens.push_back(token.seconds);
        loads.push_back(load.seconds);
        ratios.push_back(load.seconds / token.seconds);
        peaks.push_back(load.peakGrowth);
    }
    tokenizer.seconds = Median(tokens);
    return {Median(loads), Median(peaks), Median(ratios)};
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

// One pass of the tokenizer, as BM_Tokenizer times it: the file read, its tags counted.
// Returns its CPU seconds (freeing what it read not counted).
double TokenizeFile(const QString& path)
{
    const double start = CpuSeconds();
    const QByteArray bytes = odReadDrawingBytes(path);   // the file read as the loader reads it
    benchmark::DoNotOptimize(TokenizeOnly(std::string_view(bytes.constData(), size_t(bytes.size()))));
    return CpuSeconds() - start;
}

// One load, as BM_Load times it (the drawing's teardown not counted).
double LoadFile(const QString& path)
{
    const double start = CpuSeconds();
    const std::unique_ptr<OdDbDatabase> database = odReadDrawing(path);
    benchmark::DoNotOptimize(database.get());
    return CpuSeconds() - start;
}

// Seconds a pass of read() takes, over passes adding up to a few tenths of a second.
template <class Read> double SecondsPerPass(Read&& read)
{
    int passes = 0;
    double seconds = 0;
    do {
        seconds += read();
        ++passes;
    } while (seconds < 0.3);
    return seconds / passes;
}

// Repeated loads against repeated tokenizing in alternating rounds, the median of the
// rounds' ratios: the machine's speed drifts over the seconds that separate the two
// benchmarks, and a round sets each against the other at the same moment.
double RepeatedLoadAgainstTokenizer(const QString& path)
{
    constexpr int kRounds = 7;
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        const double tokenizer = SecondsPerPass([&] { return TokenizeFile(path); });
        ratios.push_back(SecondsPerPass([&] { return LoadFile(path); }) / tokenizer);
    }
    return Median(ratios);
}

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
    g_figures[{"load", state.range(0)}] = {seconds / double(state.iterations()), 0, RepeatedLoadAgainstTokenizer(path)};
    const Figures fresh = FreshLoadAgainstTokenizer(path, g_figures[{"fresh tokenizer", state.range(0)}]);
    g_figures[{"fresh load", state.range(0)}] = fresh;
    state.counters["peak/file"] = double(fresh.peakGrowth) / double(size);
    state.counters["fresh_load/tokenizer"] = fresh.ratio;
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

// The same drawing as a 2000 file, whose texts are in the code page its header names
// (Windows-1252): the reader's and writer's way for files before 2007. Its attribute
// values gain letters of that page beyond ASCII, so that every text is decoded on
// reading and encoded on writing, as in a drawing made in a Western European language.
// Written once per run by this reader, into a folder that lasts as long as the run.
QString OlderVersionPath(int64_t components)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project_%1_2000.dxf").arg(components));
    if (QFileInfo::exists(path))
        return path;
    const std::unique_ptr<OdDbDatabase> database = odReadDrawing(DrawingPath(components));
    const auto modelSpace = database->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    for (const OdDbObjectId& id : modelSpace->entityIds()) {
        const auto reference = id.tryOpenObjectAs<OdDbBlockReference>();
        if (!reference)
            continue;
        for (const OdDbObjectId& attributeId : reference->attributeIds()) {
            const auto attribute = attributeId.openObjectAs<OdDbAttribute>(OdDb::kForWrite);
            attribute->setTextString(attribute->textString() + QStringLiteral(" Ação Ü €"));
        }
    }
    odWriteDrawing(*database, path, QStringLiteral("AC1015"));
    return path;
}

void BM_LoadOlderVersion(benchmark::State& state)
{
    const QString path = OlderVersionPath(state.range(0));
    for (auto _ : state)
        LoadFile(path);
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_SaveOlderVersion(benchmark::State& state)
{
    const std::unique_ptr<OdDbDatabase> database = odReadDrawing(OlderVersionPath(state.range(0)));
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.dxf"));
    for (auto _ : state)
        odWriteDrawing(*database, saved, QStringLiteral("AC1015"));
    state.SetBytesProcessed(state.iterations() * QFileInfo(saved).size());
}

void BM_Tokenizer(benchmark::State& state)
{
    const QString path = DrawingPath(state.range(0));
    const int64_t size = QFileInfo(path).size();
    double seconds = 0;
    for (auto _ : state)
        seconds += TokenizeFile(path);
    g_figures[{"tokenizer", state.range(0)}].seconds = seconds / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * size);
}

// ezdxf times its own readfile (interpreter start-up not counted): the median of the
// runs (five up to 10 k, where one run is a fraction of a second, one at 100 k).
void BM_Ezdxf(benchmark::State& state)
{
    const QString path = DrawingPath(state.range(0));
    const int64_t size = QFileInfo(path).size();
    std::vector<double> seconds;
    std::vector<int64_t> peaks;
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral(VX_PYTHON3), {QStringLiteral("-c"), QString::fromLatin1(kEzdxfScript), path});
        python.waitForFinished(-1);
        const QList<QByteArray> out = python.readAllStandardOutput().trimmed().split(' ');
        if (python.exitCode() != 0 || out.size() != 2) {
            state.SkipWithError("ezdxf could not read the drawing");
            return;
        }
        seconds.push_back(out[0].toDouble());
        peaks.push_back(out[1].toLongLong());
        state.SetIterationTime(seconds.back());
    }
    const Figures figures{Median(seconds), Median(peaks)};
    g_figures[{"ezdxf", state.range(0)}] = figures;
    state.counters["peak/file"] = double(figures.peakGrowth) / double(size);
    state.SetBytesProcessed(state.iterations() * size);
}

// some seconds each, so that both repeat even at 100 k
BENCHMARK(BM_Tokenizer)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(3);
BENCHMARK(BM_Load)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(3);
BENCHMARK(BM_Save)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_LoadOlderVersion)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(3);
BENCHMARK(BM_SaveOlderVersion)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Ezdxf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Ezdxf)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void PrintTable()
{
    std::printf("\n%-10s %7s | %9s %9s %8s | %9s %9s %8s %8s | %9s %8s | %9s\n", "components", "file MB",
                "load MB/s", "tok MB/s", "load/tok", "load MB/s", "tok MB/s", "load/tok", "peak/file", "ezdxf MB/s",
                "x ezdxf", "save MB/s");
    std::printf("%-18s | %-28s | %-39s | %-19s |\n", "", "repeated (ratio: 7 rounds)", "fresh process (medians of 5 pairs)",
                "fresh process");
    for (const int64_t count : {1000, 10000, 100000}) {
        const auto find = [&](const char* what) {
            const auto it = g_figures.find({what, count});
            return it == g_figures.end() ? Figures{} : it->second;
        };
        const Figures load = find("load"), tokenizer = find("tokenizer"), save = find("save"), ezdxf = find("ezdxf"),
                      freshLoad = find("fresh load"), freshTokenizer = find("fresh tokenizer");
        if (load.seconds == 0)
            continue;
        const double megabytes = double(QFileInfo(DrawingPath(count)).size()) / 1e6;
        const auto rate = [&](const Figures& f) { return f.seconds > 0 ? megabytes / f.seconds : 0.0; };
        std::printf("%-10lld %7.1f | %9.1f %9.1f %8.2f | %9.1f %9.1f %8.2f %8.2f | %9.2f %8.1f | %9.1f\n",
                    static_cast<long long>(count), megabytes, rate(load), rate(tokenizer),
                    load.ratio, rate(freshLoad),
                    rate(freshTokenizer), freshLoad.ratio, double(freshLoad.peakGrowth) / (megabytes * 1e6),
                    rate(ezdxf), freshLoad.seconds > 0 ? ezdxf.seconds / freshLoad.seconds : 0.0, rate(save));
    }
}

}  // namespace

// One read in this fresh process, as FreshRead asks: prints CPU seconds and memory growth.
int FreshReadChild(std::string_view mode, const QString& path)
{
    const int64_t before = ProcStatusBytes("VmRSS:");
    if (mode == "--fresh-load") {
        const double start = CpuSeconds();
        const std::unique_ptr<OdDbDatabase> database = odReadDrawing(path);
        benchmark::DoNotOptimize(database.get());
        const double seconds = CpuSeconds() - start;
        std::printf("%.6f %lld\n", seconds, static_cast<long long>(ProcStatusBytes("VmHWM:") - before));
        std::fflush(stdout);
        std::_Exit(0);   // the drawing's teardown is not part of reading it
    }
    const double seconds = TokenizeFile(path);
    std::printf("%.6f %lld\n", seconds, static_cast<long long>(ProcStatusBytes("VmHWM:") - before));
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 3 && (std::string_view(argv[1]) == "--fresh-load" || std::string_view(argv[1]) == "--fresh-tokenize"))
        return FreshReadChild(argv[1], QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintTable();
    return 0;
}
