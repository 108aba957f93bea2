// Malformed input gives an error naming the file and the line, never a crash.
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbSymbolTable.h"
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// A malformed DXF text with the line, counted from 1, that the error must name, and a word its
// message must contain.
struct BadInput {
    const char* what;
    const char* text;
    int line;
    const char* message;
};

const BadInput kBadInputs[] = {
    {"truncated after a group code", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8", 7, "no value"},
    {"bad group code", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\nXX\n0\n", 7, "bad group code"},
    {"non-numeric coordinate", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nabc\n  0\nENDSEC\n  0\nEOF\n", 8, "number"},
    {"non-numeric integer", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 62\n1x\n  0\nENDSEC\n  0\nEOF\n", 8, "integer"},
    {"missing ENDSEC before EOF", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n  0\nEOF\n", 9, "ENDSEC"},
    {"missing ENDSEC at the end", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n", 8, "ENDSEC"},
    {"section without a name", "  0\nSECTION\n  5\n1\n", 3, "name"},
    {"not a section", "  0\nLINE\n  0\nEOF\n", 1, "SECTION"},
    {"text that is not DXF", "hello world\nsecond line\n", 1, "bad group code"},
    // a record, table or object whose tags fail to read is freed, not leaked
    {"non-numeric value in a table record",
     "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\nL1\n 62\nred\n  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n",
     14, "integer"},
    {"non-numeric value in an object",
     "  0\nSECTION\n  2\nOBJECTS\n  0\nXRECORD\n  5\nA0\n 70\nbad\n  0\nENDSEC\n  0\nEOF\n", 10, "integer"},
    {"record of another table",
     "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nBLOCK_RECORD\n  0\nLAYER\n  2\nL1\n  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n",
     9, "LAYER in the BLOCK_RECORD table"},
    // kept as read, yet written where a class reads it as a number
    {"non-numeric value among the common tags",
     "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n100\nAcDbEntity\n 10\nabc\n  0\nENDSEC\n  0\nEOF\n", 10, "number"},
    {"non-numeric value in an entity kept as read",
     "  0\nSECTION\n  2\nENTITIES\n  0\nSPLINE\n 71\nthree\n  0\nENDSEC\n  0\nEOF\n", 8, "integer"},
    {"integer beyond 64 bits", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 62\n7.7e108\n  0\nENDSEC\n  0\nEOF\n", 8, "integer"},
    {"group code of six digits", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n100000\nx\n  0\nENDSEC\n", 7, "bad group code"},
    // beyond what a group code can be, it would be kept as another code (65622 as 86)
    {"group code of five digits above 32767", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n65622\n\n  0\nENDSEC\n", 7,
     "bad group code"},
    {"negative group code below -32768", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n-32769\nx\n  0\nENDSEC\n", 7,
     "bad group code"},
    {"truncated after a group code, CR LF", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n", 7, "no value"},
    {"group code followed by a tab", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 8\tx\nL\n  0\nENDSEC\n", 7, "bad group code"},
    {"block without ENDBLK", "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n  0\nENDSEC\n  0\nEOF\n", 9, "ENDBLK"},
    {"entity outside a block", "  0\nSECTION\n  2\nBLOCKS\n  0\nLINE\n  8\n0\n  0\nENDSEC\n  0\nEOF\n", 5, "expected BLOCK"},
};
}

TEST(DxfErrors, MalformedInputNamesFileAndLine)
{
    for (const BadInput& input : kBadInputs) {
        try {
            odReadDxfData(QByteArray(input.text), QStringLiteral("bad.dxf"));
            // Reaching this line means the input read cleanly, a failure for that input alone; the
            // loop goes on.
            ADD_FAILURE() << input.what << ": read without error";
        } catch (const OdError& error) {
            EXPECT_EQ(error.code(), eBadDxfSequence) << input.what << ": " << error.what();
            const QString expected = QStringLiteral("bad.dxf: line %1:").arg(input.line);
            EXPECT_TRUE(error.description().startsWith(expected)) << input.what << ": " << error.what();
            // The word is matched ignoring case, so "ENDSEC" and "endsec" both pass.
            EXPECT_TRUE(error.description().contains(QLatin1String(input.message), Qt::CaseInsensitive))
                << input.what << ": " << error.what();
        }
    }
}

TEST(DxfErrors, EmptyAndMissingFilesAreRefusedByName)
{
    try {
        // Empty data must be refused with the name at the start; no line number or error code is
        // required.
        odReadDxfData(QByteArray(), QStringLiteral("empty.dxf"));
        ADD_FAILURE() << "an empty file was read";
    } catch (const OdError& error) {
        EXPECT_TRUE(error.description().startsWith(QLatin1String("empty.dxf"))) << error.what();
    }
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.dxf"));
    try {
        // The path lies in a fresh temporary folder and was never created, so the read meets no
        // file.
        odReadDrawing(missing);
        ADD_FAILURE() << "a missing file was read";
    } catch (const OdError& error) {
        // A missing file is told apart by eFileNotFound, not by the sequence error of malformed
        // text.
        EXPECT_EQ(error.code(), eFileNotFound);
        EXPECT_TRUE(error.description().contains(missing)) << error.what();
    }
}

TEST(DxfErrors, AFileOnlyWithEntitiesGainsTheStructureOfADrawing)
{
    const char* text = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nWALLS\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n  0\nENDSEC\n  0\nEOF\n";
    auto db = odReadDxfData(QByteArray(text), QStringLiteral("lines.dxf"));
    // With no header, the drawing counts as AC1009.
    EXPECT_EQ(db->originalFileVersion(), QStringLiteral("AC1009"));
    // Model space and the named objects dictionary exist even though the text has only an ENTITIES
    // section.
    EXPECT_FALSE(db->getModelSpaceId().isNull());
    EXPECT_FALSE(db->getNamedObjectsDictionaryId().isNull());
    OdGeExtents3d extents;
    ASSERT_TRUE(db->computeExtents(extents));
    // The LINE runs from (1,2) to (3,4), so the maximum is its end point; only the maximum is
    // checked here.
    EXPECT_EQ(extents.maxPoint, (OdGePoint3d{3, 4, 0}));
}

// Line ends, padding and blank lines as other writers leave them read like plain lines,
// and are written back as plain lines that read again.
TEST(DxfErrors, GroupCodeLayoutsReadAlike)
{
    // Four layouts of one LINE on WALLS from (1,2) to (3,4): LF with padding, CR LF without
    // padding or a final line end, tabs and spaces around codes with blank lines after EOF, and CR
    // CR LF on some lines.
    const char* layouts[] = {
        "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nWALLS\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n  0\nENDSEC\n  0\nEOF\n",
        "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\nWALLS\r\n10\r\n1\r\n20\r\n2\r\n11\r\n3\r\n21\r\n4\r\n0\r\nENDSEC\r\n0\r\nEOF",
        "\t0 \nSECTION\n 2\t\nENTITIES\n  0\nLINE\n  8\nWALLS\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n  0\nENDSEC\n  0\nEOF\n\n\n",
        // a CR too many: "ENDSEC\r" would not end the header, and a name kept with its CR
        // would read back without it
        "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$LTSCALE\r\n40\r\n1\r\n0\r\nENDSEC\r\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n"
        "0\r\nLINE\r\n8\r\nWALLS\r\r\n10\r\n1\r\n20\r\n2\r\n11\r\n3\r\n21\r\n4\r\n0\r\nENDSEC\r\r\n0\r\nEOF\r\n",
    };
    for (const char* text : layouts) {
        // Each layout must give extents from (1,2) to (3,4) and one entity on WALLS; in the last
        // one this shows the stray CR was dropped from the layer name.
        const std::unique_ptr<OdDbDatabase> db = odReadDxfData(QByteArray(text), QStringLiteral("layout.dxf"));
        OdGeExtents3d extents;
        ASSERT_TRUE(db->computeExtents(extents)) << text;
        EXPECT_EQ(extents.minPoint, (OdGePoint3d{1, 2, 0})) << text;
        EXPECT_EQ(extents.maxPoint, (OdGePoint3d{3, 4, 0})) << text;
        const auto entities = db->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>()->entityIds();
        ASSERT_EQ(entities.size(), 1u) << text;
        EXPECT_EQ(entities[0].openObjectAs<OdDbEntity>()->layer(), QStringLiteral("WALLS")) << text;
        // Writing in the oldest version and in a 2018 one, then reading again, must not throw, so
        // what the reader kept from an odd layout writes out as DXF that reads.
        for (const QString& version : {QStringLiteral("AC1009"), QStringLiteral("AC1032")})
            EXPECT_NO_THROW(odReadDxfData(odWriteDxfData(*db, version), QStringLiteral("written.dxf"))) << text;
    }
}

TEST(DxfErrors, TableAndRecordTypesIgnoreCase)
{
    // The table name "layer" and the record type "Layer" differ in case from the usual LAYER.
    const char* text = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nlayer\n  0\nLayer\n  2\nL1\n 62\n3\n"
                       "  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n";
    const std::unique_ptr<OdDbDatabase> db = odReadDxfData(QByteArray(text), QStringLiteral("case.dxf"));
    const OdDbObjectId layer = db->getLayerTableId().openObjectAs<OdDbLayerTable>()->getAt(QStringLiteral("L1"));
    // Colour 3 from group 62 shows the record was read as a layer, not passed over.
    EXPECT_EQ(layer.openObjectAs<OdDbLayerTableRecord>()->colorIndex(), 3);
    // written back, the drawing reads again
    EXPECT_NO_THROW(odReadDxfData(odWriteDxfData(*db, QStringLiteral("AC1032")), QStringLiteral("written.dxf")));
}

// A bad line is quoted short and printable: a line may be megabytes long, and escape
// sequences in it would reach the terminal that shows the error.
TEST(DxfErrors, BadLinesAreQuotedShortWithControlCharactersEscaped)
{
    // Two megabytes of one letter, far beyond the 80 characters a quote keeps.
    const QByteArray longLine(2 * 1024 * 1024, 'x');
    // A line longer than 80 characters is quoted as its first 80 followed by "...".
    const QString longQuoted = QString(80, u'x') + QStringLiteral("...");
    const QByteArray entities("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n");
    const struct {
        const char* what;
        QByteArray text;
        QString quoted;   // what the message shows of the line
    } cases[] = {
        {"long bad group code", entities + longLine + "\n0\n", longQuoted},
        {"long non-numeric coordinate", entities + " 10\n" + longLine + "\n  0\nENDSEC\n", longQuoted},
        {"long non-numeric integer", entities + " 62\n" + longLine + "\n  0\nENDSEC\n", longQuoted},
        {"long value where a section begins", "  0\n" + longLine + "\n", longQuoted},
        {"long record of another table",
         "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\n" + longLine + "\n  0\nENDTAB\n", longQuoted},
        {"exactly 80 characters", entities + " 10\n" + QByteArray(80, 'y') + "\n  0\nENDSEC\n",
         u'"' + QString(80, u'y') + u'"'},
        {"escape sequences in a coordinate", entities + " 10\n\x1b[2J\x1b]0;owned\x07\n  0\nENDSEC\n",
         QStringLiteral("\\x1B[2J\\x1B]0;owned\\x07")},
        {"escape sequence in a group code", entities + "\x1b[31m\n0\n", QStringLiteral("\\x1B[31m")},
        {"C1 control beside text beyond ASCII", entities + " 10\n\xc2\x9b" "31m\xc3\xa7\n  0\nENDSEC\n",
         QStringLiteral("\\x9B31m\u00E7")},
    };
    // Each case must fail to read; its message must contain the quoted form, stay under 200
    // characters and hold no control character.
    for (const auto& c : cases) {
        try {
            odReadDxfData(c.text, QStringLiteral("bad.dxf"));
            ADD_FAILURE() << c.what << ": read without error";
        } catch (const OdError& error) {
            const QString message = error.description();
            // Exactly 80 characters is quoted whole within double quotes, without "..."; a control
            // character is shown as \x and two uppercase hex digits, e.g. ESC as \x1B and BEL as
            // \x07.
            EXPECT_TRUE(message.contains(c.quoted)) << c.what << ": " << error.what();
            EXPECT_LT(message.size(), 200) << c.what;
            // Any character of Qt's Other_Control category fails the case; in the last case the
            // two-byte UTF-8 control becomes \x9B, while the letter beyond ASCII beside it stays
            // as it is.
            EXPECT_FALSE(std::any_of(message.begin(), message.end(),
                                     [](QChar character) { return character.category() == QChar::Other_Control; }))
                << c.what << ": " << error.what();
        }
    }
}

// A UTF-8 byte-order mark before the first group code, as some editors write it.
TEST(DxfErrors, AByteOrderMarkAtTheStartIsSkipped)
{
    // The three bytes of the UTF-8 byte-order mark.
    const QByteArray bom("\xEF\xBB\xBF");
    // Group codes and values for a LINE from (1,2) to (3,4), shared by all cases.
    const QByteArray line(" 10\n1\n 20\n2\n 11\n3\n 21\n4\n");
    const struct {
        const char* what;
        QByteArray text;
        const char* layer;
    } cases[] = {
        {"entities only", bom + "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nWALLS\n" + line + "  0\nENDSEC\n  0\nEOF\n",
         "WALLS"},
        {"CR LF, no padding", bom + "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\nWALLS\r\n10\r\n1\r\n20\r\n2\r\n"
                                    "11\r\n3\r\n21\r\n4\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n",
         "WALLS"},
        // a file before 2007 with a mark is UTF-8, not the code page
        {"R2000 in UTF-8", bom + "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                                 "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nPROJE\xc3\x87\xc3\x95" "ES\n" + line +
                                 "  0\nENDSEC\n  0\nEOF\n",
         "PROJE\xc3\x87\xc3\x95" "ES"},
        {"2018", bom + "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  0\nENDSEC\n"
                       "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nWALLS\n" + line + "  0\nENDSEC\n  0\nEOF\n",
         "WALLS"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        // Every case overwrites the same file, and the read goes through the path, so the mark is
        // met at the very start.
        const QString path = dir.filePath(QStringLiteral("bom.dxf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Closing flushes the bytes before odReadDrawing opens the file.
        file.write(c.text);
        file.close();
        try {
            const std::unique_ptr<OdDbDatabase> db = odReadDrawing(path);
            OdGeExtents3d extents;
            ASSERT_TRUE(db->computeExtents(extents)) << c.what;
            // The extents and the single entity show the mark did not spoil the first group code.
            EXPECT_EQ(extents.maxPoint, (OdGePoint3d{3, 4, 0})) << c.what;
            const auto entities = db->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>()->entityIds();
            ASSERT_EQ(entities.size(), 1u) << c.what;
            // In the R2000 case the layer's letters beyond ASCII must come back as decoded from
            // UTF-8, which is why the expected name goes through fromUtf8.
            EXPECT_EQ(entities[0].openObjectAs<OdDbEntity>()->layer(), QString::fromUtf8(c.layer)) << c.what;
        } catch (const OdError& error) {
            ADD_FAILURE() << c.what << ": " << error.what();
        }
    }
}
