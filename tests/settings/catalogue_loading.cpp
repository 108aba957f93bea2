// Message catalogue files: sections by position, ids and texts by attribute
// position, product-name placeholders, and the cache with its retry rules.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "src/settings/CatalogueLoader.h"
#include "src/settings/MessageCatalogues.h"

namespace {

// Joins the catalogue test folder to VX_SOURCE_DIR by string-literal concatenation, so
// fixture("x.xml") yields that folder followed by "x.xml".
QString fixture(const QString& name)
{
    return QStringLiteral(VX_SOURCE_DIR "/tests/settings/catalogues/") + name;
}

}  // namespace

// Language numbers pick sections by their order in the file: 2 reads the second section and 3 the
// third, as the text expected for id "1" shows in each case.
TEST(CatalogueFile, ReadsTheSectionAtTheLanguagePosition)
{
    struct Case { int language; const char* text; };
    // Each failure is reported with its language number, so it names the section that was read.
    for (const Case& c : {Case{2, "English one"}, Case{3, "uno"}}) {
        const auto catalogue = LoadCatalogue(fixture(QStringLiteral("three_languages.xml")), c.language);
        ASSERT_TRUE(catalogue.has_value()) << c.language;
        EXPECT_EQ(catalogue->value(QStringLiteral("1")), QString::fromUtf8(c.text)) << c.language;
    }
}

TEST(CatalogueFile, ReplacesBothProductNamesWhereverTheyStand)
{
    // Language 1 reads the first section, whose text for id "1" must come back with both
    // product-name placeholders replaced.
    const auto catalogue = LoadCatalogue(fixture(QStringLiteral("three_languages.xml")), 1);
    ASSERT_TRUE(catalogue.has_value());
    // The name appears three times, including after a hyphen and before a semicolon, so
    // replacement has to happen anywhere in the text and not only between spaces.
    EXPECT_EQ(catalogue->value(QStringLiteral("1")), QStringLiteral("Orvat Electrical abre; OE-Orvat Electrical fecha OE"));
}

// An element's first attribute is its id and its second is its text, whatever the attributes are
// named; a repeated id keeps the text of its later element.
TEST(CatalogueFile, TakesAttributesByPositionAndLaterDuplicatesWin)
{
    const auto catalogue = LoadCatalogue(fixture(QStringLiteral("three_languages.xml")), 1);
    ASSERT_TRUE(catalogue.has_value());
    EXPECT_EQ(catalogue->value(QStringLiteral("7")), QStringLiteral("segundo"));
    // Here the first attribute holds "ordem" and the second holds "9", so "ordem" is the id and
    // "9" is only a text.
    EXPECT_EQ(catalogue->value(QStringLiteral("ordem")), QStringLiteral("9"));   // first attribute is the id
    EXPECT_FALSE(catalogue->contains(QStringLiteral("9")));
    EXPECT_TRUE(catalogue->contains(QStringLiteral("12")));                      // no text attribute: empty text
    EXPECT_EQ(catalogue->value(QStringLiteral("12")), QString());
    EXPECT_EQ(catalogue->size(), 6);                                              // the element without attributes is skipped
}

// Only an empty path, an absent file or content that does not parse give no catalogue; a parsed
// file whose requested section is missing or empty gives a catalogue that is present but empty.
TEST(CatalogueFile, BadFilesFailOrGiveEmptyCatalogues)
{
    EXPECT_FALSE(LoadCatalogue(QString(), 2).has_value());
    EXPECT_FALSE(LoadCatalogue(fixture(QStringLiteral("absent.xml")), 2).has_value());
    EXPECT_FALSE(LoadCatalogue(fixture(QStringLiteral("not_xml.xml")), 2).has_value());
    struct Case { const char* file; int language; };
    // Language 4 lies past the last of three sections and language 0 lies before the first; like
    // the other cases, both parse and give an empty catalogue instead of a failure.
    for (const Case& c : {Case{"one_section.xml", 2}, Case{"empty_sections.xml", 1}, Case{"empty_sections.xml", 2},
                          Case{"three_languages.xml", 4}, Case{"three_languages.xml", 0}}) {
        const auto catalogue = LoadCatalogue(fixture(QString::fromLatin1(c.file)), c.language);
        ASSERT_TRUE(catalogue.has_value()) << c.file << ' ' << c.language;
        EXPECT_TRUE(catalogue->isEmpty()) << c.file << ' ' << c.language;
    }
}

// The accented expected text matches only if the bytes are decoded as UTF-8, whatever encoding the
// XML declaration names.
TEST(CatalogueFile, IsReadAsUtf8WhateverItsDeclarationSays)
{
    const auto catalogue = LoadCatalogue(fixture(QStringLiteral("bom_utf8.xml")), 1);
    ASSERT_TRUE(catalogue.has_value());
    EXPECT_EQ(catalogue->value(QStringLiteral("1")), QStringLiteral("com BOM e acentuação"));
}

// Each test gets a new temporary folder, a key-to-path table and a language setting; the callbacks
// read these members when they are called, so values a test sets after construction still reach
// the catalogues.
class MessageCataloguesTest : public ::testing::Test {
protected:
    // Stops the test early when the temporary folder could not be made, since place() copies into
    // it.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Removes any earlier copy first because QFile::copy does not overwrite an existing file; then
    // copies the named catalogue in under the given name and returns the target path.
    QString place(const char* fixtureName, const QString& as)
    {
        const QString target = folder.filePath(as);
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(fixture(QString::fromLatin1(fixtureName)), target));
        return target;
    }

    QTemporaryDir folder;
    QHash<QString, QString> files;   // key -> path
    // Left at 0, this stands for an absent interface-language setting in the tests below.
    int idiomaMenuSel = 0;
    // Declared after the members its callbacks read, so those members are built before it and
    // destroyed after it.
    CMessageCatalogues catalogues{[this](const QString& key) { return files.value(key); },
                                  [this] { return idiomaMenuSel; }};
};

// With the setting at 0, the lookup reads the second section; CatalogueLanguage maps 0 to 2 and
// passes 3 through unchanged.
TEST_F(MessageCataloguesTest, AbsentLanguageSettingReadsTheSecondSection)
{
    files[QStringLiteral("VXUTIL")] = fixture(QStringLiteral("three_languages.xml"));
    EXPECT_EQ(catalogues.Text(QStringLiteral("VXUTIL"), QStringLiteral("1")), QStringLiteral("English one"));
    EXPECT_EQ(CatalogueLanguage(0), 2);
    EXPECT_EQ(CatalogueLanguage(3), 3);
}

TEST_F(MessageCataloguesTest, RequestedIdsAreUpperCasedButFileIdsAreNot)
{
    idiomaMenuSel = 1;
    files[QStringLiteral("VXUTIL")] = fixture(QStringLiteral("three_languages.xml"));
    // The key and the id are both given in lower case, yet they find the "VXUTIL" path and an
    // upper-case file id, so the requested key and id are upper-cased before lookup.
    EXPECT_EQ(catalogues.Text(QStringLiteral("vxutil"), QStringLiteral("abc")), QStringLiteral("letras maiúsculas"));
    // "lower" becomes "LOWER" before lookup, so an id written in lower case in the file can never
    // be reached; that id, its upper-case form and an unknown id all give empty text.
    EXPECT_EQ(catalogues.Text(QStringLiteral("VXUTIL"), QStringLiteral("lower")), QString());
    EXPECT_EQ(catalogues.Text(QStringLiteral("VXUTIL"), QStringLiteral("LOWER")), QString());
    EXPECT_EQ(catalogues.Text(QStringLiteral("VXUTIL"), QStringLiteral("404")), QString());
}

// Catalogues are cached per key, not per path: two keys that name one file each load it at their
// own first lookup, in the language set at that moment.
TEST_F(MessageCataloguesTest, TwoKeysNamingOneFileKeepSeparateCatalogues)
{
    const QString shared = fixture(QStringLiteral("three_languages.xml"));
    files[QStringLiteral("VXLISTAS")] = shared;
    files[QStringLiteral("VXORCAMENTO")] = shared;
    idiomaMenuSel = 3;
    EXPECT_EQ(catalogues.Text(QStringLiteral("VXLISTAS"), QStringLiteral("1")), QStringLiteral("uno"));
    idiomaMenuSel = 2;   // each key is loaded on its own first lookup
    EXPECT_EQ(catalogues.Text(QStringLiteral("VXORCAMENTO"), QStringLiteral("1")), QStringLiteral("English one"));
    // VXLISTAS still answers from the third section it loaded first, so the setting change reached
    // only the key loaded after it.
    EXPECT_EQ(catalogues.Text(QStringLiteral("VXLISTAS"), QStringLiteral("1")), QStringLiteral("uno"));
}

// A failed load is not cached: every lookup answers the fixed text until the file parses, and from
// then on the real text comes back.
TEST_F(MessageCataloguesTest, FailedLoadsAnswerTheFixedTextAndAreTriedAgain)
{
    const QString missing = QStringLiteral("Arquivo não existe.");
    const QString path = folder.filePath(QStringLiteral("VXUtil.config"));
    files[QStringLiteral("VXUTIL")] = path;
    EXPECT_EQ(catalogues.Text(QStringLiteral("VXUTIL"), QStringLiteral("1")), missing);   // no file yet
    place("not_xml.xml", QStringLiteral("VXUtil.config"));
    EXPECT_EQ(catalogues.Text(QStringLiteral("VXUTIL"), QStringLiteral("1")), missing);   // not XML
    place("three_languages.xml", QStringLiteral("VXUtil.config"));
    EXPECT_EQ(catalogues.Text(QStringLiteral("VXUTIL"), QStringLiteral("1")), QStringLiteral("English one"));
    // A key that maps to no path gets the same fixed text.
    EXPECT_EQ(catalogues.Text(QStringLiteral("NOSUCHKEY"), QStringLiteral("1")), missing);
}

TEST_F(MessageCataloguesTest, LoadedCataloguesStayEvenWhenTheirSectionWasMissing)
{
    // This file parses but has no second section, which is the section the default setting of 0
    // selects.
    const QString path = place("one_section.xml", QStringLiteral("VXUtil.config"));
    files[QStringLiteral("VXUTIL")] = path;
    EXPECT_EQ(catalogues.Text(QStringLiteral("VXUTIL"), QStringLiteral("1")), QString());
    place("three_languages.xml", QStringLiteral("VXUtil.config"));
    // The empty catalogue stays cached, so replacing the file on disk changes nothing for this
    // key.
    EXPECT_EQ(catalogues.Text(QStringLiteral("VXUTIL"), QStringLiteral("1")), QString());
}

// A setting that names no interface language reads English, as the language
// dialog shows it, instead of a section the files do not have.
TEST_F(MessageCataloguesTest, LanguageSettingsOutOfRangeReadEnglish)
{
    const struct {
        int setting;
        int section;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 2}, {4, 2}, {9, 2}, {-1, 2}, {1000, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(CatalogueLanguage(c.setting), c.section) << c.setting;
    for (int setting : {4, 9, -1}) {
        // A new object is made for each setting, because a shared cache would keep whatever was
        // loaded first; files is filled after construction, and the callback still sees it.
        CMessageCatalogues fresh{[this](const QString& key) { return files.value(key); }, [setting] { return setting; }};
        files[QStringLiteral("VXUTIL")] = fixture(QStringLiteral("three_languages.xml"));
        EXPECT_EQ(fresh.Text(QStringLiteral("VXUTIL"), QStringLiteral("1")), QStringLiteral("English one")) << setting;
    }
}
