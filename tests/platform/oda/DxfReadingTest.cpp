// The reader's short paths (handles by value, plain numbers) give what the general ones give.
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbObject.h"
#include "platform/oda/OdDbPoint.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDbText.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
QByteArray pointsDrawing(const std::vector<std::pair<QByteArray, QByteArray>>& handleAndX)
{
    QByteArray text = "  0\nSECTION\n  2\nENTITIES\n";
    for (const auto& [handle, x] : handleAndX)
        text += "  0\nPOINT\n  5\n" + handle + "\n 10\n" + x + "\n 20\n0\n";
    return text + "  0\nENDSEC\n  0\nEOF\n";
}

// The handles (group codes 5 and 105) of a written drawing, in order.
QList<QByteArray> writtenHandles(const QList<QByteArray>& lines)
{
    QList<QByteArray> handles;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i].trimmed() == "5" || lines[i].trimmed() == "105")
            handles << lines[i + 1].trimmed();
    return handles;
}

double pointX(const OdDbDatabase& db, OdDbHandle handle)
{
    const OdDbObjectId id = db.getOdDbObjectId(handle);
    if (!id.isValid())
        return -1;
    return id.openObjectAs<OdDbPoint>()->position().x;
}
}

TEST(DxfReading, HandlesFarApartAndOutOfOrderAreAllFound)
{
    // 5000 lies beyond the handles a fresh table holds at first and must still be found
    // once the numbered run below grows the table past it; the far ones stay apart
    std::vector<std::pair<QByteArray, QByteArray>> points = {
        {"1388", "5000"}, {"FFFFFFFFFFFF", "1"}, {"7ffffffffffffffe", "2"}};
    for (int handle = 0x10; handle < 0x10 + 6000; ++handle)
        if (handle != 5000)
            points.push_back({QByteArray::number(handle, 16), QByteArray::number(handle)});
    const std::unique_ptr<OdDbDatabase> db = odReadDxfData(pointsDrawing(points), QStringLiteral("handles.dxf"));

    EXPECT_EQ(pointX(*db, OdDbHandle(5000)), 5000);
    EXPECT_EQ(pointX(*db, OdDbHandle(0xFFFFFFFFFFFFull)), 1);
    EXPECT_EQ(pointX(*db, OdDbHandle(0x7ffffffffffffffeull)), 2);
    for (int handle = 0x10; handle < 0x10 + 6000; ++handle)
        ASSERT_EQ(pointX(*db, OdDbHandle(uint64_t(handle))), handle) << handle;
    EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(0x10 + 6000 + 1)).isNull());
    EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(0xFFFFFFFFFFFEull)).isNull());
    EXPECT_EQ(db->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>()->entityIds().size(), points.size());
}

TEST(DxfReading, NumbersReadAsTheStandardConversionReadsThem)
{
    const char* const values[] = {"0", "-0.0", "0.1", "5.", ".5", "-.5", "297.0", "-12.25", "123456789012345",
                                  "1234567890123456", "1234567890.123456789", "0.30000000000000004", "1e3",
                                  "-2.5E-3", "+2.5", " 3.25 ", "\t7", "000000000000000012.5"};
    std::vector<std::pair<QByteArray, QByteArray>> points;
    int handle = 0x100;
    for (const char* value : values)
        points.push_back({QByteArray::number(handle++, 16), value});
    const std::unique_ptr<OdDbDatabase> db = odReadDxfData(pointsDrawing(points), QStringLiteral("numbers.dxf"));

    handle = 0x100;
    for (const char* value : values) {
        const double expected = std::strtod(value, nullptr);
        const double read = pointX(*db, OdDbHandle(uint64_t(handle++)));
        EXPECT_EQ(std::memcmp(&expected, &read, sizeof read), 0) << value << " read as " << read;
    }
}

// The SEQEND closing a reference's attributes keeps the handle the file gave it; one
// given none, or missing altogether (before another entity, ENDBLK or ENDSEC), gets a
// handle no other object has when the drawing is saved.
TEST(DxfReading, SequenceEndsGetHandlesWhereTheFileGaveNone)
{
    const auto reference = [](const QByteArray& handle, const QByteArray& seqEnd) {
        return "  0\nINSERT\n  5\n" + handle + "0\n 66\n1\n  2\nB\n  0\nATTRIB\n  5\n" + handle + "1\n  2\nTAG\n  1\nV\n" + seqEnd;
    };
    const QByteArray text = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n  0\nENDBLK\n"
                            "  0\nBLOCK\n  2\nC\n" + reference("D", "") + "  0\nENDBLK\n  0\nENDSEC\n"
                            "  0\nSECTION\n  2\nENTITIES\n"
                            + reference("A", "  0\nSEQEND\n  5\nA2\n") + reference("B", "  0\nSEQEND\n  8\n0\n")
                            + reference("E", "") + reference("F", "") + "  0\nENDSEC\n  0\nEOF\n";
    const std::unique_ptr<OdDbDatabase> db = odReadDxfData(text, QStringLiteral("seqend.dxf"));
    const QList<QByteArray> lines = odWriteDxfData(*db, QStringLiteral("AC1032")).split('\n');

    const QList<QByteArray> allHandles = writtenHandles(lines);
    QList<QByteArray> seqEndHandles;
    for (qsizetype i = 0; i + 3 < lines.size(); i += 2) {
        if (lines[i].trimmed() == "0" && lines[i + 1] == "SEQEND") {
            EXPECT_EQ(lines[i + 2].trimmed(), "5");
            seqEndHandles << lines[i + 3];
        }
    }
    ASSERT_EQ(seqEndHandles.size(), 5);   // B's reference in C, then A, B, E, F in model space
    EXPECT_EQ(seqEndHandles[1], "A2");
    for (const QByteArray& handle : seqEndHandles) {
        EXPECT_FALSE(handle.isEmpty());
        EXPECT_EQ(allHandles.count(handle), 1) << handle.toStdString();
    }
}

// A reference finds its block by name, case ignored, whether the block is defined before
// the reference or after it (in a later block definition or a later section); a name no
// block has leaves it without one.
TEST(DxfReading, BlockReferencesFindTheirBlocksByNameIgnoringCase)
{
    const auto insert = [](const QByteArray& handle, const QByteArray& block) {
        return "  0\nINSERT\n  5\n" + handle + "\n  2\n" + block + "\n";
    };
    const QByteArray blocks = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nMotor\n" + insert("10", "later")
                              + "  0\nENDBLK\n  0\nBLOCK\n  2\nLater\n  0\nENDBLK\n  0\nENDSEC\n";
    const QByteArray entities = "  0\nSECTION\n  2\nENTITIES\n" + insert("20", "motor") + insert("21", "Motor")
                                + insert("22", "missing") + insert("23", "LATER") + insert("24", "motor")
                                + insert("25", "missing") + "  0\nENDSEC\n";
    const struct {
        const char* layout;
        QByteArray text;
    } layouts[] = {{"blocks first", blocks + entities + "  0\nEOF\n"}, {"entities first", entities + blocks + "  0\nEOF\n"}};
    const std::pair<uint64_t, const char*> expected[] = {{0x10, "Later"}, {0x20, "Motor"}, {0x21, "Motor"}, {0x22, nullptr},
                                                         {0x23, "Later"}, {0x24, "Motor"}, {0x25, nullptr}};
    for (const auto& [layout, text] : layouts) {
        const std::unique_ptr<OdDbDatabase> db = odReadDxfData(text, QStringLiteral("blocks.dxf"));
        for (const auto& [handle, block] : expected) {
            const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(handle));
            ASSERT_TRUE(id.isValid()) << layout << " " << handle;
            const OdDbObjectId blockId = id.openObjectAs<OdDbBlockReference>()->blockTableRecord();
            if (!block) {
                EXPECT_TRUE(blockId.isNull()) << layout << " " << handle;
                continue;
            }
            ASSERT_FALSE(blockId.isNull()) << layout << " " << handle;
            EXPECT_EQ(blockId.openObjectAs<OdDbBlockTableRecord>()->getName(), QLatin1String(block)) << layout << " " << handle;
        }
    }
}

// An ENDBLK that no BLOCK opened, as some DWG converters write them (with a handle given
// twice, and again in the next one), is passed over with its fields: the blocks around
// it keep their entities, its handle names nothing, and the written file ends each
// block once.
TEST(DxfReading, AnEndOfBlockThatNoBlockOpenedIsPassedOver)
{
    const auto line = [](const QByteArray& handle) { return "  0\nLINE\n  5\n" + handle + "\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"; };
    const QByteArray stray = "  0\nENDBLK\n  5\n7F\n  8\n0\n  5\n7F\n 62\n0\n";
    const QByteArray text = "  0\nSECTION\n  2\nBLOCKS\n" + stray + "  0\nBLOCK\n  5\n20\n  2\nA\n" + line("21")
                            + "  0\nENDBLK\n  5\n22\n" + stray + stray + "  0\nBLOCK\n  5\n30\n  2\nB\n" + line("31")
                            + "  0\nENDBLK\n  5\n32\n" + stray + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + line("40")
                            + "  0\nENDSEC\n  0\nEOF\n";
    const std::unique_ptr<OdDbDatabase> db = odReadDxfData(text, QStringLiteral("stray.dxf"));
    const QByteArray written = odWriteDxfData(*db, QStringLiteral("AC1015"));
    const std::unique_ptr<OdDbDatabase> again = odReadDxfData(written, QStringLiteral("again.dxf"));
    for (const OdDbDatabase* read : {db.get(), again.get()}) {
        const auto blocks = read->getBlockTableId().openObjectAs<OdDbSymbolTable>();
        for (const auto& [name, handle] : {std::pair{"A", 0x21}, std::pair{"B", 0x31}}) {
            ASSERT_TRUE(blocks->has(QLatin1String(name))) << name;
            const OdDbObjectIdArray entities = blocks->getAt(QLatin1String(name)).openObjectAs<OdDbBlockTableRecord>()->entityIds();
            ASSERT_EQ(entities.size(), 1u) << name;
            EXPECT_EQ(entities[0].handle(), OdDbHandle(uint64_t(handle))) << name;
        }
        EXPECT_EQ(read->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>()->entityIds().size(), 1u);
        EXPECT_FALSE(read->getOdDbObjectId(OdDbHandle(uint64_t(0x7F))).isValid());
    }
    EXPECT_EQ(written.count("\nENDBLK\n"), written.count("\nBLOCK\n"));
}

// A file without tables or $HANDSEED makes the reader add the tables and block records
// it lacks; they must not take handles that objects further on in the file have. Every
// object keeps its handle, read and after saving, and no handle is given twice.
TEST(DxfReading, ObjectsKeepTheirHandlesWhenTheReaderAddsWhatTheFileLacks)
{
    const auto line = [](const QByteArray& handle) { return "  0\nLINE\n  5\n" + handle + "\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"; };
    const QByteArray text = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  5\n20\n  2\nB\n" + line("21") + line("22")
                            + "  0\nENDBLK\n  5\n23\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + line("1") + line("2")
                            + line("24") + line("25") + line("26") + "  0\nENDSEC\n  0\nEOF\n";
    const uint64_t lines[] = {0x1, 0x2, 0x21, 0x22, 0x24, 0x25, 0x26};
    const std::unique_ptr<OdDbDatabase> db = odReadDxfData(text, QStringLiteral("bare.dxf"));
    const QByteArray written = odWriteDxfData(*db, QStringLiteral("AC1032"));
    const std::unique_ptr<OdDbDatabase> again = odReadDxfData(written, QStringLiteral("again.dxf"));
    for (const OdDbDatabase* read : {db.get(), again.get()})
        for (const uint64_t handle : lines) {
            const OdDbObjectId id = read->getOdDbObjectId(OdDbHandle(handle));
            ASSERT_TRUE(id.isValid()) << handle;
            EXPECT_EQ(id.openObject()->dxfName(), QLatin1String("LINE")) << handle;
        }

    const QList<QByteArray> handles = writtenHandles(written.split('\n'));
    for (const QByteArray& handle : handles)
        EXPECT_EQ(handles.count(handle), 1) << handle.toStdString();
}

// A large file's text is lent, piece by piece, to the objects read from it: every
// object, the last ones included, keeps all its values, and an error late in the file
// leaves nothing behind (the objects made until then lie in the text).
QByteArray largePointText(int i) { return QByteArray("value-") + QByteArray::number(i) + QByteArray(30, 'x'); }

// About 110 bytes a point: many times the piece lent at once. The last point's x is
// lastValue.
QString writeLargePointsFile(const QTemporaryDir& dir, int points, const QByteArray& lastValue)
{
    QByteArray dxf = "  0\nSECTION\n  2\nENTITIES\n";
    dxf.reserve(points * 110);
    for (int i = 0; i < points; ++i)
        dxf += "  0\nPOINT\n  5\n" + QByteArray::number(0x100 + i, 16) + "\n 10\n" + QByteArray::number(i) + ".5\n 20\n0\n1001\nACAD\n1000\n"
               + largePointText(i) + "\n";
    dxf += "  0\nPOINT\n  5\nFFFFF\n 10\n" + lastValue + "\n  0\nENDSEC\n  0\nEOF\n";   // one more point, its x given
    const QString path = dir.filePath(QStringLiteral("large.dxf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(dxf) != dxf.size())
        return {};
    return path;
}

TEST(DxfReading, LargeFileReadFromDiskKeepsEveryValue)
{
    constexpr int kPoints = 200000;   // about 22 MB
    QTemporaryDir dir;
    const QString path = writeLargePointsFile(dir, kPoints, "1.0");
    ASSERT_FALSE(path.isEmpty());

    const std::unique_ptr<OdDbDatabase> db = odReadDrawing(path);
    for (int i = 0; i < kPoints; ++i) {
        const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(uint64_t(0x100 + i)));
        ASSERT_TRUE(id.isValid()) << i;
        auto point = id.openObjectAs<OdDbPoint>();
        ASSERT_EQ(point->position().x, i + 0.5) << i;
        const OdDbTypedValues xdata = point->xData(QStringLiteral("ACAD"));
        ASSERT_EQ(xdata.size(), 2u) << i;
        ASSERT_EQ(xdata[1].string(), QString::fromLatin1(largePointText(i))) << i;
    }
}

TEST(DxfReading, ErrorLateInALargeFileNamesItsLine)
{
    constexpr int kPoints = 20000;
    QTemporaryDir dir;
    const QString path = writeLargePointsFile(dir, kPoints, "not-a-number");
    ASSERT_FALSE(path.isEmpty());
    try {
        odReadDrawing(path);
        FAIL() << "a bad number was read";
    } catch (const OdError& error) {
        // 12 lines a point after the 4 of the section's start; the last point's x is its
        // sixth line
        const int line = 4 + 12 * kPoints + 6;
        EXPECT_TRUE(error.description().contains(QStringLiteral("line %1:").arg(line))) << error.description().toStdString();
    }
}

// Texts of files from 2007 on are UTF-8; older files are in the drawing's code page
// (Windows-1252) unless the whole file is valid UTF-8, as some programs write it.
struct TextEncodingCase {
    const char* version;   // $ACADVER, or empty for a file without a header
    QByteArray value;      // the TEXT's value as written
    const char16_t* read;
};

class TextEncoding : public testing::TestWithParam<TextEncodingCase> {};

TEST_P(TextEncoding, TextsReadAsTheVersionSays)
{
    const TextEncodingCase& c = GetParam();
    QByteArray dxf;
    if (*c.version)
        dxf += QByteArray("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n") + c.version + "\n  0\nENDSEC\n";
    // the value also names the layer of both texts: names are looked up a second time
    dxf += "  0\nSECTION\n  2\nENTITIES\n"
           "  0\nTEXT\n  5\n1F\n  8\n" + c.value + "\n 10\n0\n 20\n0\n 40\n2.5\n  1\n" + c.value + "\n"
           "  0\nTEXT\n  5\n20\n  8\n" + c.value + "\n 10\n0\n 20\n0\n 40\n2.5\n  1\nx\n"
           "  0\nENDSEC\n  0\nEOF\n";
    const std::unique_ptr<OdDbDatabase> db = odReadDxfData(dxf, QStringLiteral("encoding.dxf"));
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(uint64_t(0x1F)));
    ASSERT_TRUE(id.isValid());
    const QString read = QString::fromUtf16(c.read);
    EXPECT_EQ(id.openObjectAs<OdDbText>()->textString(), read) << "version \"" << c.version << "\"";
    EXPECT_EQ(id.openObjectAs<OdDbText>()->layer(), read);
    EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(uint64_t(0x20))).openObjectAs<OdDbText>()->layer(), read);
}

INSTANTIATE_TEST_SUITE_P(
    DxfReading, TextEncoding,
    testing::Values(TextEncodingCase{"AC1032", "Motor 3", u"Motor 3"},
                    TextEncodingCase{"AC1032", "Rel\xc3\xa9 t\xc3\xa9rmico", u"Relé térmico"},
                    TextEncodingCase{"AC1032", "Rel\\U+00E9", u"Relé"},
                    TextEncodingCase{"AC1021", "\xe2\x82\xac 10", u"€ 10"},
                    TextEncodingCase{"AC1015", "Rel\xe9 t\xe9rmico", u"Relé térmico"},
                    TextEncodingCase{"AC1015", "Rel\xc3\xa9", u"Relé"},
                    TextEncodingCase{"AC1009", "\x80 10", u"€ 10"},
                    TextEncodingCase{"", "Rel\xe9", u"Relé"},
                    TextEncodingCase{"", "Motor 3", u"Motor 3"}));
