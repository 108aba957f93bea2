/*
 * Builds the language dialog: one list of the three interface languages, preselected from
 * IdiomaMenuSel, and one list of the library languages the caller passes, preselected from
 * libLang. Settings are only touched in accept, which writes libLang and records the chosen
 * language's host code for HostLanguageCode. Cancel leaves that code at -1 and writes nothing.
 */
#include "src/settings/DlgSelIdioma.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "src/settings/Messages.h"
#include "src/settings/Settings.h"

namespace {

// One row per interface language. The table order is the order of the first combo box, so a row of
// the box is also a row of this table.
struct InterfaceLanguage {
    const char16_t* name;
    int idiomaMenuSel;     // the setting's number
    int hostLanguageCode;  // the code the host's "_LANGUAGE" command takes
};
constexpr InterfaceLanguage kInterfaceLanguages[] = {
    {u"Português", 1, 19},
    {u"English", 2, 2},
    {u"Español", 3, 11},
};
// A row index, not a setting number: the English row is selected when the stored setting matches
// no row.
constexpr int kEnglishEntry = 1;

}  // namespace

CDlgSelIdioma::CDlgSelIdioma(const QList<QPair<QString, QString>>& libraryLanguages, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(UtilMessage(10));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(UtilMessage(37), this);   // control 243
    heading->setObjectName(QStringLiteral("heading"));
    auto* prompt = new QLabel(UtilMessage(36), this);    // control 242
    prompt->setObjectName(QStringLiteral("prompt"));

    interfaceLanguages_ = new QComboBox(this);
    interfaceLanguages_->setObjectName(QStringLiteral("interfaceLanguage"));
    for (const InterfaceLanguage& language : kInterfaceLanguages)
        interfaceLanguages_->addItem(QString::fromUtf16(language.name));
    // With setting 3 the loop selects row 2 (Español). With 0, 7 or an absent setting no row
    // matches, so row 1 (English) stays selected.
    int current = kEnglishEntry;
    const int setting = GetIdiomaMenuSel();
    for (int i = 0; i < interfaceLanguages_->count(); ++i)
        if (kInterfaceLanguages[i].idiomaMenuSel == setting)
            current = i;
    interfaceLanguages_->setCurrentIndex(current);

    libraryLanguages_ = new QComboBox(this);
    libraryLanguages_->setObjectName(QStringLiteral("libraryLanguage"));
    // Each item carries its key as an integer, so keys compare by number: a stored "07" selects
    // the item whose key is "7".
    for (const auto& [key, description] : libraryLanguages)
        libraryLanguages_->addItem(description, SettingToInt(key));
    const QString libLang = GetLibLang();
    if (!libLang.isEmpty()) {
        // findData gives -1 when no item carries that number, and the box then keeps the selection
        // it already has.
        const int selected = libraryLanguages_->findData(SettingToInt(libLang));
        if (selected >= 0)
            libraryLanguages_->setCurrentIndex(selected);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    layout->addWidget(heading);
    layout->addWidget(prompt);
    layout->addWidget(interfaceLanguages_);
    layout->addWidget(libraryLanguages_);
    layout->addWidget(buttons);
}

void CDlgSelIdioma::accept()
{
    // The box only ever holds the table's rows, so its current index is a valid row here.
    hostLanguageCode_ = kInterfaceLanguages[interfaceLanguages_->currentIndex()].hostLanguageCode;
    // Without any library language (no catalogue reachable) the setting is kept
    // rather than overwritten with a key that does not exist.
    if (libraryLanguages_->currentIndex() >= 0)
        SetLibLang(QString::number(libraryLanguages_->currentData().toInt()));
    QDialog::accept();
}

void CDlgSelIdioma::reject()
{
    // Cancel, Escape and closing the window end here, and -1 tells the caller to change nothing.
    hostLanguageCode_ = -1;
    QDialog::reject();
}
