// DWG drawings, read-only through the converter: each corpus pair's DWG holds what its
// DXF holds, the corpus DWG files open, nothing ever writes a DWG, and without the
// converter a DWG is refused with what is missing.
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbRawEntity.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDbText.h"
#include "platform/oda/OdError.h"
#include "tests/support/DwgCorpus.h"
#include "tests/support/ScopedEnvironment.h"
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

namespace {

QStringList recordNames(OdDbObjectId table)
{
    QStringList names;
    for (const OdDbObjectId& id : table.openObjectAs<OdDbSymbolTable>()->recordIds())
        names << id.openObjectAs<OdDbSymbolTableRecord>()->getName().toUpper();
    names.sort();
    return names;
}

// Anonymous blocks (*D2, *U7) are numbered by whichever program wrote the file last,
// so they compare by their kind letter; named blocks compare whole.
QStringList blockNames(OdDbObjectId table)
{
    static const QRegularExpression anonymous(QStringLiteral("^\\*([A-Z])\\d*$"));
    QStringList names = recordNames(table);
    for (QString& name : names)
        if (const QRegularExpressionMatch match = anonymous.match(name); match.hasMatch())
            name = QStringLiteral("*") + match.captured(1) + QStringLiteral(" (anonymous)");
    names.sort();
    return names;
}

// MTEXT is kept as read: its text is the chunks of group 3 followed by group 1.
QString mtextString(const OdDbRawEntity& mtext)
{
    QString chunks, last;
    for (const OdDbTypedValue& tag : mtext.tags()) {
        if (tag.code() == 3)
            chunks += tag.string();
        else if (tag.code() == 1)
            last = tag.string();
    }
    return chunks + last;
}

struct ModelSpace {
    QMap<QString, int> types;   // DXF name -> count
    QStringList texts;          // of TEXT, MTEXT and ATTRIB, sorted
    int count = 0;
};

ModelSpace modelSpace(const OdDbDatabase& db)
{
    ModelSpace space;
    const auto block = db.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    for (const OdDbObjectId& id : block->entityIds()) {
        const OdDbObjectPtr object = id.openObject();
        const QString type = object->dxfName();
        ++space.types[type];
        ++space.count;
        if (const auto text = object.cast<OdDbText>(); text && type == QLatin1String("TEXT"))
            space.texts << text->textString();
        else if (const auto raw = object.cast<OdDbRawEntity>(); raw && type == QLatin1String("MTEXT"))
            space.texts << mtextString(*raw);
        else if (const auto reference = object.cast<OdDbBlockReference>())
            for (const OdDbObjectId& attribute : reference->attributeIds())
                space.texts << attribute.openObjectAs<OdDbAttribute>()->textString();
    }
    space.texts.sort();
    return space;
}

// The DXF's entities that the DWG has of the same type, as a share of the DXF's.
double typeAgreement(const ModelSpace& dwg, const ModelSpace& dxf)
{
    if (dxf.count == 0)
        return dwg.count == 0 ? 1.0 : 0.0;
    int agreeing = 0;
    for (auto it = dxf.types.cbegin(); it != dxf.types.cend(); ++it)
        agreeing += std::min(it.value(), dwg.types.value(it.key()));
    return double(agreeing) / dxf.count;
}

std::string describe(const QMap<QString, int>& types)
{
    QStringList parts;
    for (auto it = types.cbegin(); it != types.cend(); ++it)
        parts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    return parts.join(QStringLiteral(", ")).toStdString();
}

// One case per pair, so each converter run has its own time limit; an empty name
// stands for a missing corpus and skips.
QStringList pairCases()
{
    const QStringList names = dwgcorpus::pairNames();
    return names.isEmpty() ? QStringList{QString()} : names;
}

class DwgPair : public ::testing::TestWithParam<QString> {};

TEST_P(DwgPair, HoldsTheLayersBlocksEntitiesAndTextsOfItsDxf)
{
    const QString name = GetParam();
    if (name.isEmpty())
        GTEST_SKIP() << "no DWG pairs at " << dwgcorpus::corpus().toStdString();
    if (const QString missing = dwgcorpus::converterMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QString dwgPath = dwgcorpus::pairPath(name, "dwg");
    const QByteArray before = dwgcorpus::digest(dwgPath);

    std::unique_ptr<OdDbDatabase> dwg;
    try {
        dwg = odReadDrawing(dwgPath);
    } catch (const OdError& error) {
        FAIL() << error.what();
    }
    EXPECT_EQ(dwgcorpus::digest(dwgPath), before) << "the DWG changed";
    EXPECT_EQ(dwg->fileName(), dwgPath);
    std::unique_ptr<OdDbDatabase> dxf;
    try {
        dxf = odReadDrawing(dwgcorpus::pairPath(name, "dxf"));
    } catch (const OdError& error) {
        // The oldest pairs' text files come from before DXF (R1.4's "EXTENTS,1" lines).
        GTEST_SKIP() << "the DWG opened; its paired file is no DXF to compare with: " << error.what();
    }

    // Pairs whose DXF was written by a program that adds layers or dimension blocks the
    // DWG does not hold (a "0 @ 1" layer, more *D blocks), or the other way round: their
    // names are printed, not compared; entities and texts still are.
    static const QStringList namesDiffer{QStringLiteral("2018__Leader"), QStringLiteral("example_r13"),
                                         QStringLiteral("r14__Leader"), QStringLiteral("r2.6__dim")};
    const QStringList layers[] = {recordNames(dwg->getLayerTableId()), recordNames(dxf->getLayerTableId())};
    const QStringList blocks[] = {blockNames(dwg->getBlockTableId()), blockNames(dxf->getBlockTableId())};
    if (namesDiffer.contains(name)) {
        std::cout << "[ names differ ] " << name.toStdString() << ": layers DWG " << layers[0].join(u',').toStdString()
                  << " DXF " << layers[1].join(u',').toStdString() << "; blocks DWG " << blocks[0].join(u',').toStdString()
                  << " DXF " << blocks[1].join(u',').toStdString() << std::endl;
    } else {
        EXPECT_EQ(layers[0], layers[1]);
        EXPECT_EQ(blocks[0], blocks[1]);
    }
    const ModelSpace fromDwg = modelSpace(*dwg);
    const ModelSpace fromDxf = modelSpace(*dxf);
    const double agreement = typeAgreement(fromDwg, fromDxf);
    if (agreement < 1.0)
        std::cout << "[ pair below 100 % ] " << name.toStdString() << ": " << agreement * 100 << " % of "
                  << fromDxf.count << " entities; DWG " << describe(fromDwg.types) << "; DXF " << describe(fromDxf.types)
                  << std::endl;
    EXPECT_GE(agreement, 0.9) << "DWG " << describe(fromDwg.types) << "; DXF " << describe(fromDxf.types);
    EXPECT_EQ(fromDwg.texts, fromDxf.texts);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DwgPair, ::testing::ValuesIn(pairCases()));

QStringList corpusDwgCases()
{
    const QDir folder(dwgcorpus::corpus() + QStringLiteral("/dwg"));
    QStringList paths;
    for (const QString& file : folder.entryList({QStringLiteral("*.dwg")}, QDir::Files, QDir::Name))
        paths << folder.filePath(file);
    return paths.isEmpty() ? QStringList{QString()} : paths;
}

class CorpusDwg : public ::testing::TestWithParam<QString> {};

TEST_P(CorpusDwg, OpensWithAModelSpaceAndStaysByteIdentical)
{
    const QString path = GetParam();
    if (path.isEmpty())
        GTEST_SKIP() << "no DWG files at " << dwgcorpus::corpus().toStdString();
    if (const QString missing = dwgcorpus::converterMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QByteArray before = dwgcorpus::digest(path);
    // The converter's DXF of the R11 file closes blocks it never opened; those ends are
    // passed over and the drawing opens.
    try {
        const std::unique_ptr<OdDbDatabase> db = odReadDrawing(path);
        EXPECT_FALSE(db->getModelSpaceId().isNull());
        EXPECT_GT(db->getLayerTableId().openObjectAs<OdDbSymbolTable>()->recordIds().size(), 0u);
    } catch (const OdError& error) {
        ADD_FAILURE() << error.what();
    }
    EXPECT_EQ(dwgcorpus::digest(path), before);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusDwg, ::testing::ValuesIn(corpusDwgCases()));

// A file that begins as a DWG does and then holds nothing LibreDWG can read.
QString writeBrokenDwg(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("broken.dwg"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("AC1015") + QByteArray(2000, '\x5a'));
    return path;
}

OdError readError(const QString& path)
{
    try {
        odReadDrawing(path);
    } catch (const OdError& error) {
        return error;
    }
    return OdError(eOk, QStringLiteral("read without an error"));
}

TEST(DwgReading, WithoutTheConverterADwgIsRefusedNamingWhatIsMissing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = writeBrokenDwg(folder);
    const QString lonelyScript = folder.filePath(QStringLiteral("dwg2dxf.mjs"));   // no packages beside it
    ASSERT_TRUE(QFile::copy(QStringLiteral(VX_SOURCE_DIR "/platform/oda/dwg/dwg2dxf.mjs"), lonelyScript));
    const struct {
        const char* variable;
        QString value;
        QString named;   // what the message names
        bool needsNode;
    } cases[] = {
        {"VX_NODE", folder.filePath(QStringLiteral("no/node")), QStringLiteral("Node.js"), false},
        {"VX_DWG_CONVERTER", folder.filePath(QStringLiteral("no/dwg2dxf.mjs")), folder.filePath(QStringLiteral("no/dwg2dxf.mjs")), false},
        {"VX_DWG_CONVERTER", lonelyScript, QStringLiteral("@mlightcad/libredwg-web"), true},
    };
    const bool hasNode = !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty();
    for (const auto& c : cases) {
        if (c.needsNode && !hasNode)
            continue;
        const ScopedEnvironmentVariable missing(c.variable, c.value);
        const OdError error = readError(path);
        EXPECT_EQ(error.code(), eDwgNotSupported) << error.what();
        EXPECT_TRUE(error.description().startsWith(path + QStringLiteral(": a DWG file cannot be read"))) << error.what();
        EXPECT_TRUE(error.description().contains(c.named)) << error.what();
    }
    if (!hasNode)
        GTEST_SKIP() << "node is not on the PATH: the package-missing case was not run";
}

TEST(DwgReading, ADwgTheLibraryCannotReadIsAnErrorNamingTheFile)
{
    if (const QString missing = dwgcorpus::converterMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = writeBrokenDwg(folder);
    const QByteArray before = dwgcorpus::digest(path);
    const OdError error = readError(path);
    EXPECT_EQ(error.code(), eDwgNotSupported) << error.what();
    EXPECT_TRUE(error.description().startsWith(path + QStringLiteral(": a DWG file cannot be read: LibreDWG"))) << error.what();
    EXPECT_EQ(dwgcorpus::digest(path), before);
}

TEST(DwgReading, ADwgFileIsNeverWrittenOver)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = writeBrokenDwg(folder);
    const QByteArray before = dwgcorpus::digest(path);
    const std::unique_ptr<OdDbDatabase> drawing = OdDbDatabase::createEmpty();
    try {
        odWriteDrawing(*drawing, path, QStringLiteral("AC1018"));
        ADD_FAILURE() << "wrote over a DWG";
    } catch (const OdError& error) {
        EXPECT_EQ(error.code(), eDwgNotSupported);
        EXPECT_TRUE(error.description().startsWith(path + QStringLiteral(": a DWG drawing is read-only"))) << error.what();
        EXPECT_TRUE(error.description().contains(QStringLiteral("_SAVEAS to a .dxf path"))) << error.what();
    }
    EXPECT_EQ(dwgcorpus::digest(path), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("broken.dwg")}) << "a temporary file was left";
    // Another path is written as before.
    const QString dxf = folder.filePath(QStringLiteral("copy.dxf"));
    EXPECT_NO_THROW(odWriteDrawing(*drawing, dxf, QStringLiteral("AC1018")));
    EXPECT_TRUE(QFileInfo::exists(dxf));
}

}  // namespace
