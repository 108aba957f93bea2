// The language dialog: what it selects on opening, and what OK and Cancel leave.
#include <gtest/gtest.h>

#include <QComboBox>

#include "platform/win/Dialogs.h"
#include "src/settings/DlgSelIdioma.h"
#include "src/settings/Settings.h"
#include "tests/ui/UiTestEnvironment.h"

namespace {

// The keys skip "3" and "4", so the dialog has to map keys to entries instead of using positions.
const QList<QPair<QString, QString>> kLibraryLanguages = {
    {QStringLiteral("1"), QStringLiteral("Português")},
    {QStringLiteral("2"), QStringLiteral("English")},
    {QStringLiteral("5"), QStringLiteral("Deutsch")},
};

class LanguageDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTestEnvironment::Ensure();
        UiTestEnvironment::ResetSettings();
        win::ClearAnswers();
        win::SetDialogEcho([](const QString&) {});
    }
    // Finds the two lists by object name, the same names the answers use.
    static QComboBox* list(CDlgSelIdioma& dialog, const char* name)
    {
        return dialog.findChild<QComboBox*>(QString::fromLatin1(name));
    }
};

}  // namespace

TEST_F(LanguageDialog, OpensOnTheInterfaceLanguageOfTheSettings)
{
    struct Case { const char* idiomaMenuSel; const char* selected; };
    // An absent setting, "0" and "7" all open on English; the interface list always has three
    // entries.
    const Case cases[] = {{nullptr, "English"}, {"0", "English"}, {"1", "Português"}, {"2", "English"},
                          {"3", "Español"}, {"7", "English"}};
    for (const Case& c : cases) {
        UiTestEnvironment::ResetSettings();
        if (c.idiomaMenuSel)
            SetSetting(QStringLiteral("IdiomaMenuSel"), QString::fromLatin1(c.idiomaMenuSel));
        CDlgSelIdioma dialog(kLibraryLanguages);
        ASSERT_NE(list(dialog, "interfaceLanguage"), nullptr);
        EXPECT_EQ(list(dialog, "interfaceLanguage")->count(), 3);
        EXPECT_EQ(list(dialog, "interfaceLanguage")->currentText(), QString::fromUtf8(c.selected))
            << (c.idiomaMenuSel ? c.idiomaMenuSel : "absent");
    }
}

TEST_F(LanguageDialog, OpensOnTheLibraryLanguageOfTheSettingWhenItIsListed)
{
    struct Case { const char* libLang; const char* selected; };
    // An empty key and a key not in the list ("9") open on the first entry, Português.
    for (const Case& c : {Case{"", "Português"}, Case{"5", "Deutsch"}, Case{"2", "English"}, Case{"9", "Português"}}) {
        SetLibLang(QString::fromLatin1(c.libLang));
        CDlgSelIdioma dialog(kLibraryLanguages);
        EXPECT_EQ(list(dialog, "libraryLanguage")->currentText(), QString::fromUtf8(c.selected)) << c.libLang;
    }
}

TEST_F(LanguageDialog, OkGivesTheHostCodeAndStoresTheLibraryKey)
{
    struct Case { const char* answer; int code; const char* libLang; };
    // A bare "ok" changes nothing, giving 2 for the English interface and key "1" for the first
    // library entry, since the library setting starts empty.
    const Case cases[] = {
        {"Español", 11, "1"},
        {"interfaceLanguage=Português;libraryLanguage=Deutsch", 19, "5"},
        {"ok", 2, "1"},
    };
    for (const Case& c : cases) {
        // Emptied each row so the stored key comes only from this row's choice.
        SetLibLang(QString());
        CDlgSelIdioma dialog(kLibraryLanguages);
        win::QueueAnswer(QString::fromUtf8(c.answer));
        ASSERT_EQ(win::ExecDialog(dialog), QDialog::Accepted) << c.answer;
        EXPECT_EQ(dialog.HostLanguageCode(), c.code) << c.answer;
        EXPECT_EQ(GetLibLang(), QString::fromLatin1(c.libLang)) << c.answer;
    }
}

TEST_F(LanguageDialog, CancelGivesNoCodeAndChangesNoSetting)
{
    SetLibLang(QStringLiteral("2"));
    CDlgSelIdioma dialog(kLibraryLanguages);
    win::QueueAnswer(QStringLiteral("cancel"));
    EXPECT_EQ(win::ExecDialog(dialog), QDialog::Rejected);
    // Cancel leaves the code at -1 and the setting untouched.
    EXPECT_EQ(dialog.HostLanguageCode(), -1);
    EXPECT_EQ(GetLibLang(), QStringLiteral("2"));
}

TEST_F(LanguageDialog, OkWithoutLibraryLanguagesKeepsTheSetting)
{
    SetLibLang(QStringLiteral("2"));
    // With no library languages OK still gives an interface code and keeps the stored key.
    CDlgSelIdioma dialog({});
    win::QueueAnswer(QStringLiteral("ok"));
    ASSERT_EQ(win::ExecDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.HostLanguageCode(), 2);
    EXPECT_EQ(GetLibLang(), QStringLiteral("2"));
}
