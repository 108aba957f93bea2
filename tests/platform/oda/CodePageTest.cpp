// Files before 2007 are read and written in the code page their $DWGCODEPAGE names;
// ezdxf reads our copies with the same texts, and we read ezdxf's.
#include "OdaTestSupport.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbText.h"
#include "platform/oda/OdDxfCodePage.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One code page as $DWGCODEPAGE names it, with a text and the exact bytes that text takes in that
// code page.
struct CodePageCase {
    const char* header;      // $DWGCODEPAGE as the file names it
    const char* written;     // what the copy names
    const char* codec;       // Python's name of the code page, for ezdxf
    // The text as Unicode, compared with what each read gives back.
    const char16_t* text;
    QByteArray bytes;        // the text in the file
};

// The written column holds what a copy must name after the fallbacks, so a lowercase name comes
// back uppercase and an unknown or absent one as ANSI_1252.
const CodePageCase kCases[] = {
    {"ANSI_1250", "ANSI_1250", "cp1250", u"Łódź Žluťoučký", "\xa3\xf3\x64\x9f \x8elu\x9dou\xe8k\xfd"},
    {"ANSI_1251", "ANSI_1251", "cp1251", u"Реле", "\xd0\xe5\xeb\xe5"},
    {"ANSI_1252", "ANSI_1252", "cp1252", u"€ 10 Relé", "\x80 10 Rel\xe9"},
    {"ANSI_1253", "ANSI_1253", "cp1253", u"Ρελέ", "\xd1\xe5\xeb\xdd"},
    {"ANSI_1254", "ANSI_1254", "cp1254", u"Şalter", "\xde" "alter"},
    {"ANSI_1255", "ANSI_1255", "cp1255", u"ממסר", "\xee\xee\xf1\xf8"},
    {"ANSI_1256", "ANSI_1256", "cp1256", u"مرحل", "\xe3\xd1\xcd\xe1"},
    {"ANSI_1257", "ANSI_1257", "cp1257", u"Relė", "Rel\xeb"},
    {"ANSI_874", "ANSI_874", "cp874", u"รีเลย์", "\xc3\xd5\xe0\xc5\xc2\xec"},
    {"ANSI_932", "ANSI_932", "cp932", u"継電器", "\x8c\x70\x93\x64\x8a\xed"},
    {"ANSI_936", "ANSI_936", "gbk", u"继电器", "\xbc\xcc\xb5\xe7\xc6\xf7"},
    {"ANSI_949", "ANSI_949", "cp949", u"계전기", "\xb0\xe8\xc0\xfc\xb1\xe2"},
    {"ANSI_950", "ANSI_950", "cp950", u"繼電器", "\xc4\x7e\xb9\x71\xbe\xb9"},
    {"ansi_1250", "ANSI_1250", "cp1250", u"Łódź", "\xa3\xf3\x64\x9f"},   // names ignore case
    {"ANSI_9999", "ANSI_1252", "cp1252", u"Relé", "Rel\xe9"},            // unknown: 1252
    {"", "ANSI_1252", "cp1252", u"Relé", "Rel\xe9"},                      // none: 1252
};

// Builds a minimal DXF: a header with $ACADVER and, unless codePage is empty, $DWGCODEPAGE, then
// one TEXT entity with handle 1F whose group 1 value is the raw bytes as given.
QByteArray drawingText(const char* version, const char* codePage, const QByteArray& text)
{
    QByteArray dxf = QByteArray("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n") + version + "\n";
    // An empty name leaves the header without $DWGCODEPAGE, the case that must fall back.
    if (*codePage)
        dxf += QByteArray("  9\n$DWGCODEPAGE\n  3\n") + codePage + "\n";
    return dxf + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
                 "  0\nTEXT\n  5\n1F\n  8\n0\n 10\n0\n 20\n0\n 40\n2.5\n  1\n" + text + "\n"
                 "  0\nENDSEC\n  0\nEOF\n";
}

QString textOf(const OdDbDatabase& db)
{
    // Handle 0x1F is the one drawingText gives the TEXT entity; if it is absent, the empty string
    // makes the comparison fail instead of opening an invalid id.
    const OdDbObjectId id = db.getOdDbObjectId(OdDbHandle(uint64_t(0x1F)));
    return id.isValid() ? id.openObjectAs<OdDbText>()->textString() : QString();
}

// What ezdxf reads in each file, in order.
QList<QJsonObject> ezdxfTexts(const QStringList& paths)
{
    bool ok = false;
    // The script runs once for all paths with the "texts" command and prints one JSON object per
    // line, in the order of the paths.
    const QString output = runPython(QStringList{fixturePath(QStringLiteral("ezdxf_fidelity.py")), QStringLiteral("texts")} + paths, &ok);
    EXPECT_TRUE(ok) << output.toStdString();
    QList<QJsonObject> seen;
    // Empty lines are skipped so the list lines up with the paths; a line that is not JSON becomes
    // an empty object.
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        seen << QJsonDocument::fromJson(line.toUtf8()).object();
    return seen;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, so the contains checks fail instead of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(CodePage, OlderFilesAreReadAndWrittenInTheCodePageTheyName)
{
    QTemporaryDir dir;
    QStringList copies, texts;
    for (const CodePageCase& c : kCases) {
        // 16 cases in three versions give 48 copies, all kept in the temporary folder for the
        // ezdxf pass at the end.
        for (const char* version : {"AC1009", "AC1015", "AC1018"}) {
            SCOPED_TRACE(std::string(c.header) + " " + version);
            const auto db = odReadDxfData(drawingText(version, c.header, c.bytes), QStringLiteral("coded.dxf"));
            const QString text = QString::fromUtf16(c.text);
            EXPECT_EQ(textOf(*db), text);

            // Numbering by the count so far gives each copy its own name.
            const QString copy = dir.filePath(QStringLiteral("copy%1.dxf").arg(copies.size()));
            odWriteDrawing(*db, copy, QLatin1String(version));
            const QByteArray written = fileBytes(copy);
            // For example, a file read as "ansi_1250" must be written naming "ANSI_1250".
            EXPECT_TRUE(written.contains("\n$DWGCODEPAGE\n  3\n" + QByteArray(c.written) + "\n"));
            EXPECT_TRUE(written.contains("\n" + c.bytes + "\n")) << "the text in the code page itself";
            // Reading the copy back must give the original text again.
            EXPECT_EQ(textOf(*odReadDrawing(copy)), text);
            copies << copy;
            texts << text;
        }
    }
    // The read and write checks above run even without ezdxf; only the cross check is skipped.
    if (!hasEzdxf())
        GTEST_SKIP() << "ezdxf not available";
    const QList<QJsonObject> seen = ezdxfTexts(copies);
    ASSERT_EQ(seen.size(), copies.size());
    for (int i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        // ezdxf must see the same first text, and its audit list must be empty.
        EXPECT_EQ(seen[i][QStringLiteral("texts")].toArray().first().toString(), texts[i]);
        EXPECT_EQ(seen[i][QStringLiteral("audit")].toArray().size(), 0);
    }
}

TEST(CodePage, CharactersOutsideTheCodePageAreWrittenAsEscapes)
{
    struct Case {
        const char* codePage;
        const char16_t* text;
        QByteArray bytes;
    };
    // A character the code page cannot hold is written as \U+ and four hex digits of its UTF-16
    // unit; the emoji outside the BMP becomes two such escapes, one for each surrogate.
    const Case cases[] = {
        {"ANSI_1252", u"Ł € 😀", "\\U+0141 \x80 \\U+D83D\\U+DE00"},
        {"ANSI_1250", u"Łé 日", "\xa3\xe9 \\U+65E5"},
        {"ANSI_932", u"継 Ł", "\x8c\x70 \\U+0141"},
        {"ANSI_1251", u"a\\b", "a\\b"},   // a backslash is itself
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        // The placeholder text "x" only brings the code page in; the text under test is set
        // afterwards.
        const auto db = odReadDxfData(drawingText("AC1015", c.codePage, "x"), QStringLiteral("coded.dxf"));
        const QString text = QString::fromUtf16(c.text);
        db->getOdDbObjectId(OdDbHandle(uint64_t(0x1F))).openObjectAs<OdDbText>(OdDb::kForWrite)->setTextString(text);
        const QString copy = dir.filePath(QStringLiteral("copy.dxf"));
        odWriteDrawing(*db, copy, QStringLiteral("AC1015"));
        EXPECT_TRUE(fileBytes(copy).contains("\n" + c.bytes + "\n")) << fileBytes(copy).right(200).toStdString();
        EXPECT_EQ(textOf(*odReadDrawing(copy)), text);
        // a 2018 copy is UTF-8 and names the code page still
        odWriteDrawing(*db, copy, QStringLiteral("AC1032"));
        EXPECT_TRUE(fileBytes(copy).contains("\n" + text.toUtf8() + "\n"));
        // The code page survives in the 2018 copy as a name only, compared with the case's, e.g.
        // "ANSI_932".
        EXPECT_EQ(OdDxfCodePage::of(*odReadDrawing(copy)).name(), QLatin1String(c.codePage));
    }
}

TEST(CodePage, DrawingsEzdxfWritesInACodePageReadAsEzdxfReadsThem)
{
    if (!hasEzdxf())
        GTEST_SKIP() << "ezdxf not available";
    QTemporaryDir dir;
    QStringList arguments{fixturePath(QStringLiteral("ezdxf_fidelity.py")), QStringLiteral("coded"), QStringLiteral("R2000")};
    QStringList paths, texts;
    for (const CodePageCase& c : kCases) {
        // Only cases written under the same name they are read with go to ezdxf, 13 of the 16.
        if (!*c.header || QByteArray(c.header) != c.written)
            continue;
        paths << dir.filePath(QStringLiteral("ezdxf_%1.dxf").arg(QLatin1String(c.header)));
        texts << QString::fromUtf16(c.text);
        // Each file takes three arguments: its path, the Python codec and the text as hex of its
        // UTF-8, so the command line carries only ASCII.
        arguments << paths.last() << QLatin1String(c.codec) << QString::fromLatin1(texts.last().toUtf8().toHex());
    }
    bool ok = false;
    const QString output = runPython(arguments, &ok);
    ASSERT_TRUE(ok) << output.toStdString();
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        const auto db = odReadDrawing(paths[i]);
        QStringList read;
        // Only TEXT entities are collected, and each file must hold exactly the one text written
        // for it.
        for (const auto& id : db->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>()->entityIds())
            if (auto entity = id.tryOpenObjectAs<OdDbText>())
                read << entity->textString();
        EXPECT_EQ(read, QStringList{texts[i]});
    }
}
