// The module's own catalogue as shipped: every message the module shows, in
// every language, with the placeholders its callers replace; and the lookup
// through MessageText with the installation's settings.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "platform/win/Folders.h"
#include "src/settings/CatalogueLoader.h"
#include "src/settings/CatalogueSources.h"
#include "src/settings/Messages.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

// Points at the catalogue in the source tree, so these checks read the file as it is kept and do
// not depend on an installation.
const QString kShipped = QStringLiteral(VX_SOURCE_DIR "/data/program/VXUtil.config");

// Every message number the module shows.
QList<int> usedNumbers()
{
    // Message numbers the module shows one at a time; the ranges below add the rest.
    QList<int> numbers{2, 3, 4, 5, 7, 8, 9, 10, 51, 54, 55, 56, 57, 58, 65, 67, 272};
    // The ranges include both ends, so {14, 29} adds the sixteen numbers from 14 through 29.
    const std::pair<int, int> ranges[] = {{14, 29}, {33, 41}, {157, 163}, {200, 207}, {209, 234}, {260, 266}, {270, 271}, {280, 287}};
    for (const auto& [first, last] : ranges)
        for (int n = first; n <= last; ++n)
            numbers << n;
    return numbers;
}

}  // namespace

// Every section must give non-blank text for every used number; text made only of whitespace
// counts as missing because it is trimmed before the check.
TEST(ShippedCatalogue, HasEveryUsedMessageInEveryLanguage)
{
    for (int language = 1; language <= 3; ++language) {
        const auto catalogue = LoadCatalogue(kShipped, language);
        ASSERT_TRUE(catalogue.has_value()) << language;
        for (int number : usedNumbers())
            EXPECT_FALSE(catalogue->value(QString::number(number)).trimmed().isEmpty())
                << "message " << number << " language " << language;
    }
}

// Placeholder counts are checked in every language, so translations keep exactly what callers
// substitute; counting "%" with an expected 0 means the text may hold no percent sign at all.
TEST(ShippedCatalogue, TextsCarryThePlaceholdersTheirCallersReplace)
{
    struct Case { int number; const char* placeholder; int count; };
    const Case cases[] = {
        {33, "%d", 1}, {39, "%d", 1}, {210, "%d", 2}, {232, "%pag", 1}, {54, "%s", 1}, {55, "%s", 1},
        {56, "%s", 1}, {67, "%s", 1}, {221, "%s", 1}, {222, "%s", 1}, {223, "%s", 1}, {224, "%s", 1},
        {226, "%s", 1}, {227, "%s", 1}, {228, "%s", 1}, {229, "%s", 1}, {230, "%s", 1}, {231, "%s", 1},
        {284, "%s", 1}, {285, "%s", 1}, {286, "%s", 1}, {287, "%s", 1}, {280, "%", 0}, {281, "%", 0},
        {282, "%", 0}, {283, "%", 0},
        {209, "%", 0}, {215, "%", 0}, {225, "%", 0}, {272, "%d", 1},
    };
    for (int language = 1; language <= 3; ++language) {
        const auto catalogue = LoadCatalogue(kShipped, language);
        ASSERT_TRUE(catalogue.has_value());
        for (const Case& c : cases)
            EXPECT_EQ(catalogue->value(QString::number(c.number)).count(QLatin1String(c.placeholder)), c.count)
                << "message " << c.number << " language " << language;
    }
}

// Section order is confirmed by two words per language, looked up with language - 1 in the lists:
// section 1 must read Portuguese, 2 English and 3 Spanish.
TEST(ShippedCatalogue, SectionsArePortugueseEnglishSpanish)
{
    const QStringList cancel{QStringLiteral("Cancelar"), QStringLiteral("Cancel"), QStringLiteral("Cancelar")};
    const QStringList yes{QStringLiteral("Sim"), QStringLiteral("Yes"), QStringLiteral("Sí")};
    for (int language = 1; language <= 3; ++language) {
        const auto catalogue = LoadCatalogue(kShipped, language);
        ASSERT_TRUE(catalogue.has_value());
        EXPECT_EQ(catalogue->value(QStringLiteral("7")), cancel[language - 1]);
        EXPECT_EQ(catalogue->value(QStringLiteral("158")), yes[language - 1]);
    }
}

// CatalogueFile maps a key to a backslash-separated path; an unknown key maps to an empty string.
TEST(SourceTable, KnowsTheModulesCatalogueUnderTheProgramFolder)
{
    EXPECT_TRUE(CatalogueFile(QStringLiteral("VXUTIL")).endsWith(QStringLiteral("\\program\\VXUtil.config")));
    // Splitting at backslashes and taking part -1 keeps the text after the last backslash, that
    // is, the file name, so the two keys must share one file.
    EXPECT_EQ(CatalogueFile(QStringLiteral("VXLISTAS")).section(QLatin1Char('\\'), -1),
              CatalogueFile(QStringLiteral("VXORCAMENTO")).section(QLatin1Char('\\'), -1));
    EXPECT_EQ(CatalogueFile(QStringLiteral("NOSUCHKEY")), QString());
}

// The process-wide lookup: the shipped file installed beside the executable, the
// interface language from the settings file, and a "Loading" line in the log.
TEST(MessageText, ReadsTheInstalledCatalogueInTheSettingsLanguage)
{
    QTemporaryDir programData;
    QTemporaryDir temp;
    ASSERT_TRUE(programData.isValid() && temp.isValid());
    const ScopedEnvironmentVariable noSettingsFile("PROGRAMDATA", programData.path());   // IdiomaMenuSel absent
    // The log is expected in this folder as LogFile.txt, which is read below.
    const ScopedEnvironmentVariable logFolder("TMPDIR", temp.path());

    // The path from the source table is converted to native separators before the check for the
    // installed file.
    if (!QFile::exists(win::ToNativePath(CatalogueFile(QStringLiteral("VXUTIL")))))
        GTEST_SKIP() << "the catalogue is copied beside the tests by the build";
    // UtilMessage takes a number in the VXUTIL catalogue; "Cancel" matches id 7 of the English
    // section, which the absent setting selects.
    EXPECT_EQ(UtilMessage(7), QStringLiteral("Cancel"));
    // A lower-case key still finds the module's catalogue, as with the per-object lookups.
    EXPECT_EQ(MessageText(QStringLiteral("vxutil"), QStringLiteral("158")), QStringLiteral("Yes"));
    // The VXAJUDA load fails here and gives the fixed text, yet its attempt is still logged, as
    // checked below.
    EXPECT_EQ(MessageText(QStringLiteral("VXAJUDA"), QStringLiteral("1")), QStringLiteral("Arquivo não existe."));

    QFile log(temp.filePath(QStringLiteral("LogFile.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    // Each key's first load writes "Loading " followed by its catalogue path, whether or not the
    // load succeeds.
    EXPECT_TRUE(logged.contains(QStringLiteral("Loading ") + CatalogueFile(QStringLiteral("VXUTIL")))) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("Loading ") + CatalogueFile(QStringLiteral("VXAJUDA"))));
}
