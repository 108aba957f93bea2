// AlteraIdioma through the host: the dialog with the project's library
// languages, then the host's "_LANGUAGE" command and "CarregarIdiomaInterface".
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTranslator>

#include "platform/host/HostCommands.h"
#include "platform/host/HostKernel.h"
#include "platform/host/HostLanguage.h"
#include "platform/win/Dialogs.h"
#include "src/module/Handlers.h"
#include "src/settings/Messages.h"
#include "src/settings/Settings.h"
#include "tests/ui/UiTestEnvironment.h"

namespace {

// What CarregarIdiomaInterface saw of the host language each time it ran.
QStringList& interfaceReloads()
{
    static QStringList reloads;
    return reloads;
}

// Registered with the host under the name the module calls, it records the host language at the
// moment it runs, so a test can check both how often and after which change it ran.
int CarregarIdiomaInterface()
{
    interfaceReloads() << host::HostLanguage();
    return RTNORM;
}

// Builds the project's SQLite database with a BDLANGUAGE table. Klingon has LANG_USE '0', and the
// test expects it to be left out of the listed languages. The inner block destroys the
// QSqlDatabase handle before removeDatabase, as Qt requires, so the connection is not still in use
// when removed.
void createProjectDatabase(const QString& path)
{
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("language_fixture"));
        database.setDatabaseName(path);
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        ASSERT_TRUE(query.exec(QStringLiteral("create table BDLANGUAGE (LANG_KEY varchar(10), LANG_DESCR varchar(50), LANG_USE char(1))")));
        ASSERT_TRUE(query.exec(QStringLiteral("insert into BDLANGUAGE values ('1', 'Português', '1'), ('2', 'English', '1'), "
                                              "('4', 'Klingon', '0'), ('5', 'Deutsch', '1')")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("language_fixture"));
}

class LanguageCommand : public ::testing::Test {
protected:
    // The settings point the module at the SQLite file in a folder of its own, given with native
    // separators and a trailing slash, with library language key "2", so the dialog opens on
    // English.
    void SetUp() override
    {
        UiTestEnvironment::Ensure();
        UiTestEnvironment::ResetSettings();
        ASSERT_TRUE(projectFolder.isValid());
        createProjectDatabase(projectFolder.filePath(QStringLiteral("projeto.db")));
        SetDatabase(QStringLiteral("MDB"));
        SetNetworkVX(QDir::toNativeSeparators(projectFolder.path()) + QLatin1Char('/'));
        SetDBName(QStringLiteral("projeto.db"));
        SetLibLang(QStringLiteral("2"));

        // A fresh host with an open document and both functions defined, so "(AlteraIdioma)" can
        // be evaluated and can call CarregarIdiomaInterface.
        host::CreateHost();
        host::OpenDocument();
        host::DefineFunction(u"AlteraIdioma", vxfn::AlteraIdioma);
        host::DefineFunction(u"CarregarIdiomaInterface", CarregarIdiomaInterface);
        interfaceReloads().clear();
        win::ClearAnswers();
    }
    void TearDown() override
    {
        win::ClearAnswers();
        host::CloseAllDocuments();
    }

    QTemporaryDir projectFolder;
};

}  // namespace

// "Español" is a bare entry, chosen in the interface-language list, and libraryLanguage=Deutsch
// stores Deutsch's key "5". The test expects host language "11", and the reload to see that value
// exactly once.
TEST_F(LanguageCommand, EspanolAndOkRunTheHostCommandThenReloadTheInterface)
{
    win::QueueAnswer(QStringLiteral("Español;libraryLanguage=Deutsch"));
    const host::Evaluation result = host::Evaluate(QStringLiteral("(AlteraIdioma)"));
    EXPECT_TRUE(result.ok()) << result.output.toStdString();
    EXPECT_EQ(host::HostLanguage(), QStringLiteral("11"));
    EXPECT_EQ(interfaceReloads(), QStringList{QStringLiteral("11")});   // after "_LANGUAGE", once
    EXPECT_EQ(GetLibLang(), QStringLiteral("5"));
    // The dialog listed the languages in use, and the notice came after OK.
    EXPECT_TRUE(result.output.contains(QStringLiteral("list libraryLanguage: Português | [English] | Deutsch")))
        << result.output.toStdString();
    EXPECT_TRUE(result.output.contains(UtilMessage(38))) << result.output.toStdString();
}

// With cancel the host language, the library key and the reload list all stay as they were, and
// the notice is not printed.
TEST_F(LanguageCommand, CancelRunsNeitherAndChangesNothing)
{
    const QString languageBefore = host::HostLanguage();
    win::QueueAnswer(QStringLiteral("cancel"));
    const host::Evaluation result = host::Evaluate(QStringLiteral("(AlteraIdioma)"));
    EXPECT_TRUE(result.ok()) << result.output.toStdString();
    EXPECT_EQ(host::HostLanguage(), languageBefore);
    EXPECT_TRUE(interfaceReloads().isEmpty());
    EXPECT_EQ(GetLibLang(), QStringLiteral("2"));
    EXPECT_FALSE(result.output.contains(UtilMessage(38)));
}

// The language chosen is the one the next start speaks: the host records it
// where the module reads it, and Qt's own texts follow it.
TEST_F(LanguageCommand, TheChosenLanguageIsRecordedForTheNextStart)
{
    // Each row gives an interface entry, the IdiomaMenuSel the test expects both in settings and
    // as recorded by the host, and Qt's translated Cancel once that language's toolkit translation
    // is installed.
    const struct {
        const char* entry;
        int idiomaMenuSel;
        const char* cancel;   // Qt's own Cancel button once that language is installed
    } cases[] = {{"Português", 1, "Cancelar"}, {"Español", 3, "Cancelar"}, {"English", 2, "Cancel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        win::QueueAnswer(QString::fromUtf8(c.entry));
        const host::Evaluation result = host::Evaluate(QStringLiteral("(AlteraIdioma)"));
        EXPECT_TRUE(result.ok()) << result.output.toStdString();
        EXPECT_EQ(GetIdiomaMenuSel(), c.idiomaMenuSel);
        EXPECT_EQ(host::RecordedInterfaceLanguage(), c.idiomaMenuSel);
        // The translator may be null; when installed it is removed and deleted so the next row
        // starts with no translation of its own.
        QTranslator* translation = host::InstallToolkitTranslation();
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
        if (translation) {
            QCoreApplication::removeTranslator(translation);
            delete translation;
        }
    }
    // A code outside the interface languages is refused and leaves the value of the last row, 2,
    // in place.
    EXPECT_FALSE(host::RecordHostLanguage(7));   // no interface language of ours
    EXPECT_EQ(GetIdiomaMenuSel(), 2);
}
