// Real drawings: every corpus DXF loads, and our copies (2018 and 2000) open in ezdxf
// without audit errors, holding what the original holds.
#include "OdaTestSupport.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kCorpus = QStringLiteral(VX_CORPUS_DIR);

// Collects the files matching pattern under the corpus folder, subfolders included, and sorts them
// so each file keeps the same index and copy names from run to run.
QStringList corpusFiles(const QString& folder, const QString& pattern)
{
    QStringList files;
    QDirIterator it(kCorpus + QLatin1Char('/') + folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}
}

TEST(DxfRoundTrip, EveryCorpusDrawingLoadsAndItsCopiesOpenInEzdxfWithTheSameContent)
{
    const QStringList files = corpusFiles(QStringLiteral("dxf"), QStringLiteral("*.dxf"));
    if (files.isEmpty())
        GTEST_SKIP() << "no corpus at " << kCorpus.toStdString();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QFile manifest(out.filePath(QStringLiteral("manifest.txt")));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    int index = 0;
    for (const QString& path : files) {
        // A drawing that fails to read is reported as a failure and skipped; index then counts
        // only the drawings that loaded.
        std::unique_ptr<OdDbDatabase> db;
        try {
            db = odReadDrawing(path);
        } catch (const OdError& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        ASSERT_FALSE(db->getModelSpaceId().isNull()) << path.toStdString();
        // Each loaded drawing is written twice, and each copy gets its own manifest line pairing
        // the original path and the copy, separated by a tab.
        for (const char* version : {"AC1032", "AC1015"}) {
            const QString copy = out.filePath(QStringLiteral("%1_%2.dxf").arg(index).arg(QLatin1String(version)));
            odWriteDrawing(*db, copy, QLatin1String(version));
            manifest.write((path + QLatin1Char('\t') + copy + QLatin1Char('\n')).toUtf8());
        }
        ++index;
    }
    // Closing the manifest writes out its contents before the Python script reads it.
    manifest.close();
    if (!hasEzdxf())
        GTEST_SKIP() << "ezdxf not available";
    bool ok = false;
    const QString report = runPython({fixturePath(QStringLiteral("ezdxf_compare.py")), manifest.fileName()}, &ok);
    ASSERT_TRUE(ok) << report.toStdString();
    int checked = 0;
    // Each non-empty report line must start with "OK ".
    for (const QString& line : report.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        ++checked;
        EXPECT_TRUE(line.startsWith(QLatin1String("OK "))) << line.toStdString();
    }
    // There is one report line per copy, so two per loaded drawing.
    EXPECT_EQ(checked, 2 * index);
}
