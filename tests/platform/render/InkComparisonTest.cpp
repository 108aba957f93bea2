// Our pictures against an independent renderer: the symbol drawings of the corpus
// and the demo's pages, drawn by us (SVG, rasterised by rsvg-convert) and by ezdxf's
// drawing add-on (matplotlib), compared by where their ink lies. One Python process
// compares all drawings.
#include "platform/host/ProjectPages.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/render/SvgRenderer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The score a single drawing must reach to count as agreeing.
constexpr double kAgreementNeeded = 0.85;
// The share of all results, unread drawings included, that must agree. For example, 90 agreeing of
// 100 gives 0.90 and passes; 89 fails.
constexpr double kShareNeeded = 0.90;
// Both our SVG and the rasteriser's PNG use this width in pixels, and the rasteriser also takes it
// as the height.
constexpr int kPixels = 800;

// One picture to compare: drawing is the DXF path the Python side reads itself, and png is where
// rsvg-convert writes our raster.
struct Entry {
    QString name;
    QString drawing;
    QString png;
    QStringList layers;   // empty: the whole model space
};

// One drawing's score. problem holds the reading error, or the optional third field of the
// script's line.
struct Result {
    QString name;
    double agreement = 0;
    QString problem;
};

// Succeeds only when the process ends within 600000 ms (ten minutes), normally, with exit code 0.
// A program that cannot start fails the same way, because waitForFinished then returns false. Only
// standard output is captured, read after the wait. inputFile, when given, becomes standard input.
bool run(const QString& program, const QStringList& arguments, QString* output = nullptr,
         const QString& inputFile = QString())
{
    QProcess process;
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(600000);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Returns the reason to skip the test, or an empty string. A single interpreter imports all four
// modules, so any one of them missing gives a nonzero exit.
QString missingTools()
{
    if (QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty())
        return QStringLiteral("rsvg-convert (librsvg2-bin) is not installed");
    // The interpreter is called by its absolute path, so a different python3 earlier on PATH is
    // not the one checked.
    if (!run(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QStringLiteral("import ezdxf, matplotlib, numpy, PIL")}))
        return QStringLiteral("/usr/bin/python3 lacks ezdxf or matplotlib (python3-ezdxf, python3-matplotlib)");
    return QString();
}

// Draws the drawing (or the given layers of it) to NAME.svg; the PNG comes later.
bool addEntry(std::vector<Entry>& entries, const QDir& work, const QString& name, const OdDbDatabase& database,
              const QString& path, const QStringList& layers)
{
    render::RenderOptions options;
    if (!layers.isEmpty())
        options.layers = layers;
    options.pixelSize = kPixels;
    // Files are named by the entry's index before push_back, so entry i has i.svg and i.png. The
    // rasterising list depends on this, and the index avoids the slashes that name (a relative
    // path) can hold.
    const QString svg = work.filePath(QStringLiteral("%1.svg").arg(entries.size()));
    QFile file(svg);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray::fromStdString(render::RenderDrawing(database, options).document()));
    entries.push_back({name, path, work.filePath(QStringLiteral("%1.png").arg(entries.size())), layers});
    return true;
}

}  // namespace

TEST(InkComparison, AgreesWithAnIndependentRendererOnTheSymbolsAndTheDemoPages)
{
    if (const QString missing = missingTools(); !missing.isEmpty())
        GTEST_SKIP() << qPrintable(missing);
    const QDir symbols(QStringLiteral(VX_CORPUS_DIR "/dxf/symbols"));
    if (!symbols.exists())
        GTEST_SKIP() << "no corpus at " << qPrintable(symbols.path());

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QDir dir(work.path());
    std::vector<Entry> entries;
    std::vector<Result> unread;
    QStringList paths;
    for (QDirIterator it(symbols.path(), {QStringLiteral("*.dxf")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        paths.append(it.next());
    // Sorting fixes the order, and with it each drawing's index and file names, from run to run.
    paths.sort();
    for (const QString& path : paths) {
        const QString name = symbols.relativeFilePath(path);
        // A drawing that throws while being read becomes a result scored 0 with its error, so it
        // counts against the share instead of ending the test. A failing addEntry still ends the
        // test, through the ASSERT.
        try {
            ASSERT_TRUE(addEntry(entries, dir, name, *odReadDrawing(path), path, {}));
        } catch (const std::exception& error) {
            unread.push_back({name, 0, QString::fromUtf8(error.what())});
        }
    }
    const QString demo = QStringLiteral(VX_SOURCE_DIR "/data/demo/demo.dxf");
    const std::unique_ptr<OdDbDatabase> demoDrawing = odReadDrawing(demo);
    for (const QString& page : host::ProjectPages(*demoDrawing))
        ASSERT_TRUE(addEntry(entries, dir, QStringLiteral("demo page ") + page, *demoDrawing, demo,
                             host::PageLayers(*demoDrawing, page)));
    // Each drawing read must have an entry; the demo pages add more on top.
    ASSERT_GE(entries.size(), paths.size() - unread.size());

    // Both cores rasterise our pictures.
    QFile list(dir.filePath(QStringLiteral("rasterise.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // One line per entry, "-o PNG SVG". xargs -L 1 appends each line's words to the rsvg-convert
    // command, -P 2 runs two at a time, and -a keeps the aspect ratio inside the square.
    for (size_t i = 0; i < entries.size(); ++i)
        list.write(QStringLiteral("-o %1 %2\n").arg(entries[i].png, dir.filePath(QStringLiteral("%1.svg").arg(i))).toUtf8());
    list.close();
    ASSERT_TRUE(run(QStringLiteral("xargs"),
                    {QStringLiteral("-P"), QStringLiteral("2"), QStringLiteral("-L"), QStringLiteral("1"),
                     QStringLiteral("rsvg-convert"), QStringLiteral("-w"), QString::number(kPixels),
                     QStringLiteral("-h"), QString::number(kPixels), QStringLiteral("-a")},
                    nullptr, list.fileName()));

    QFile manifest(dir.filePath(QStringLiteral("manifest.tsv")));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    // Tab-separated fields: name, drawing path, PNG path, and the layers joined by '|', which is
    // left empty for the whole model space.
    for (const Entry& entry : entries)
        manifest.write(QStringLiteral("%1\t%2\t%3\t%4\n")
                           .arg(entry.name, entry.drawing, entry.png, entry.layers.join(QLatin1Char('|')))
                           .toUtf8());
    manifest.close();
    QString output;
    // The script's output is printed if it fails, so its report is not lost.
    ASSERT_TRUE(run(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(VX_SOURCE_DIR "/tests/platform/render/ink_compare.py"), manifest.fileName(),
                     QStringLiteral("2")},
                    &output))
        << qPrintable(output);

    std::vector<Result> results = unread;
    // Each line is a name, a score and an optional problem; value(2) yields an empty string when
    // the third field is absent.
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        ASSERT_GE(fields.size(), 2) << qPrintable(line);
        results.push_back({fields[0], fields[1].toDouble(), fields.value(2)});
    }
    // The script must report each entry once; the unread drawings were added before its lines.
    ASSERT_EQ(results.size(), entries.size() + unread.size()) << qPrintable(output);
    // Sorted from lowest score up, so the first ten printed are the worst.
    std::sort(results.begin(), results.end(), [](const Result& a, const Result& b) { return a.agreement < b.agreement; });
    const auto agreeing = std::count_if(results.begin(), results.end(),
                                        [](const Result& r) { return r.agreement >= kAgreementNeeded; });
    const double share = double(agreeing) / results.size();
    std::printf("%lld of %zu drawings agree (at least %.2f): %.1f %%; the worst ten:\n", static_cast<long long>(agreeing),
                results.size(), kAgreementNeeded, share * 100);
    for (size_t i = 0; i < std::min<size_t>(10, results.size()); ++i)
        std::printf("  %.3f  %s %s\n", results[i].agreement, qPrintable(results[i].name), qPrintable(results[i].problem));
    EXPECT_GE(share, kShareNeeded);
}
