// Tag roles, their names per language, the recognition rules and the cached
// interface language.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "src/model/CatalogueIdentity.h"
#include "src/model/DrawingNames.h"
#include "src/model/TagVocabulary.h"

using vx::TagRole;

TEST(TagVocabulary, NameOfARoleFollowsTheLanguageAndFallsBackToPortuguese)
{
    struct Case {
        TagRole role;
        vx::TagLanguage language;
        const char* tag;
    };
    // In these cases 1, 2 and 3 give the Portuguese, English and Spanish names. 7, -1 and 0
    // (LeadingInteger of an empty string) lie outside them and fall back to the Portuguese name.
    const Case cases[] = {
        {TagRole::Number, 2, "NUMBER"},
        {TagRole::Number, 7, "NUMERO"},
        {TagRole::Number, vx::LeadingInteger(QString()), "NUMERO"},
        {TagRole::Relation, 1, "RELACAO"},
        {TagRole::Relation, 3, "ETIQUETA"},
        {TagRole::Wire, 1, "CABO"},
        {TagRole::Cable, 2, "CABLE"},
        {TagRole::Connection, 3, "CONEXION"},
        {TagRole::ContactPosition, 2, "POSITION_CTT"},
        {TagRole::PinIdentifier, 1, "ID_PINO"},
        {TagRole::Distance, -1, "DISTANCIA"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vx::TagFor(c.role, c.language), QString::fromLatin1(c.tag)) << c.tag << " " << c.language;
}

TEST(TagVocabulary, TagsAreRecognisedByTheRulesOfTheirRole)
{
    struct Case {
        TagRole role;
        const char* tag;
        bool expected;
    };
    // Case is ignored. Connection matches a prefix at the start only. Wire and Cable share CABO
    // but each also has words of its own. Relation needs the whole tag, so TAG1 fails.
    const Case cases[] = {
        {TagRole::Connection, "ligacao3", true},     // upper-cased before the prefix test
        {TagRole::Connection, "CONNECTION_2", true},
        {TagRole::Connection, "XLIGACAO", false},
        {TagRole::Wire, "fio", true},
        {TagRole::Cable, "fio", false},
        {TagRole::Wire, "Cabo", true},
        {TagRole::Cable, "Cabo", true},
        {TagRole::Wire, "alambre", true},
        {TagRole::Wire, "CABLE", false},
        {TagRole::Relation, "tag", true},
        {TagRole::Relation, "TAG1", false},
        {TagRole::Number, "numero", true},
        {TagRole::Strip, "regleta", true},
        {TagRole::PinIdentifier, "id_pin", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vx::IsTag(c.role, QString::fromLatin1(c.tag)), c.expected) << c.tag;
}

TEST(TagVocabulary, LeadingIntegerReadsLikeTheCLibrary)
{
    EXPECT_EQ(vx::LeadingInteger(QStringLiteral("2")), 2);
    // Leading spaces are skipped, and reading stops at the first non-digit.
    EXPECT_EQ(vx::LeadingInteger(QStringLiteral("  3x")), 3);
    EXPECT_EQ(vx::LeadingInteger(QStringLiteral("-1")), -1);
    // No digits at all, or an empty string, give 0 rather than an error.
    EXPECT_EQ(vx::LeadingInteger(QStringLiteral("abc")), 0);
    EXPECT_EQ(vx::LeadingInteger(QString()), 0);
    // A value beyond the 32-bit range is clamped to INT32_MAX.
    EXPECT_EQ(vx::LeadingInteger(QStringLiteral("99999999999")), INT32_MAX);
}

TEST(TagVocabulary, InterfaceLanguageIsReadOnceFromTheSettings)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Points PROGRAMDATA at a temporary folder, so the settings come from the file written below
    // and not from the machine's own.
    qputenv("PROGRAMDATA", folder.path().toUtf8());
    QDir(folder.path()).mkpath(QStringLiteral("OE"));
    // Each call rewrites the whole file; the file closes when the lambda ends, before the next
    // read.
    auto writeLanguage = [&](const char* value) {
        QFile settings(folder.path() + QStringLiteral("/OE/OEREG2022SP0.xml"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(QByteArray("<root><registros><registro key=\"IdiomaMenuSel\" value=\"") + value
                       + "\"/></registros></root>");
    };
    writeLanguage("2");
    // The first read caches 2, so this test relies on no earlier test in the same process having
    // read the language.
    EXPECT_EQ(vx::CurrentTagLanguage(), 2);
    // Without a language argument, TagFor uses the cached language and gives the English name.
    EXPECT_EQ(vx::TagFor(TagRole::Number), QStringLiteral("NUMBER"));
    writeLanguage("3");   // takes effect only after a restart
    EXPECT_EQ(vx::CurrentTagLanguage(), 2);
}

TEST(CatalogueIdentity, ExactlyTwoNonEmptyPiecesMakeAnIdentity)
{
    // The form feed separates the key from the standard.
    const vx::CatalogueIdentity both = vx::SplitIdentity(QStringLiteral("K1\fIEC"));
    EXPECT_EQ(both.key, QStringLiteral("K1"));
    EXPECT_EQ(both.standard, QStringLiteral("IEC"));
    // One piece, an empty second piece, three pieces or an empty string all give an empty
    // identity.
    for (const QString& text : {QStringLiteral("K1"), QStringLiteral("K1\f"), QStringLiteral("a\fb\fc"), QString()}) {
        const vx::CatalogueIdentity none = vx::SplitIdentity(text);
        EXPECT_TRUE(none.key.isEmpty() && none.standard.isEmpty()) << text.toStdString();
    }
}

TEST(CatalogueIdentity, TwoPiecesAreThoseASplitDroppingEmptyPiecesGives)
{
    for (const QString& text : {QStringLiteral("a\fb"), QStringLiteral("\fa\f\fb\f"), QStringLiteral("\f\f"),
                                QStringLiteral("a\f\f"), QStringLiteral("ab\fc\fd"), QStringLiteral("\fa\fb\fc"),
                                QStringLiteral("a b\f c "), QStringLiteral("\f"), QString()}) {
        // QString::split dropping empty pieces is the yardstick: SplitInTwo answers only when that
        // leaves exactly two pieces. For example, "\fa\f\fb\f" gives a and b. Spaces are kept, so
        // "a b\f c " gives "a b" and " c ".
        const QStringList split = text.split(u'\f', Qt::SkipEmptyParts);
        const auto pieces = vx::SplitInTwo(text);
        ASSERT_EQ(pieces.has_value(), split.size() == 2) << text.toStdString();
        if (pieces) {
            EXPECT_EQ(pieces->first, split[0]);
            EXPECT_EQ(pieces->second, split[1]);
        }
    }
}

TEST(DrawingNames, BlockPrefixesCompareWithCase)
{
    // The upper-case name matches the prefix and the lower-case one does not.
    EXPECT_TRUE(vx::HasBlockPrefix(QStringLiteral("BORNE_X"), vx::block::kTerminalDefinition));
    EXPECT_FALSE(vx::HasBlockPrefix(QStringLiteral("borne_x"), vx::block::kTerminalDefinition));
}
