/*
 * Builds a form for choosing the project database's kind, data folder, database, server and
 * account, prefilled from the stored settings. Each change of kind reruns showKind. It enables
 * only the fields that kind uses and refills them from values read once at construction, so edits
 * to the database, server and account fields are lost on a change of kind. Choice reads the form
 * back and normalises it: the folder gets backslashes and one trailing backslash, and an Access
 * file becomes relative to that folder.
 */
#include "src/db/DlgAssistenteConexao.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/win/Dialogs.h"
#include "src/settings/Messages.h"
#include "src/settings/Settings.h"

namespace {

const QString kLocalDb = QStringLiteral("LOCALDB");
const QString kAccess = QStringLiteral("MDB");
const QString kSqlServer = QStringLiteral("SQLSERVER");

// Example: "C:/Dados/x.mdb" becomes "C:\Dados\x.mdb".
QString backslashes(QString path) { return path.replace(QLatin1Char('/'), QLatin1Char('\\')); }

QLabel* label(int message, const char* name, QWidget* parent)
{
    auto* text = new QLabel(UtilMessage(message), parent);
    text->setObjectName(QLatin1String(name));
    return text;
}

QLineEdit* edit(const char* name, QWidget* parent)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(QLatin1String(name));
    return line;
}

}  // namespace

DlgAssistenteConexao::DlgAssistenteConexao(QWidget* parent)
    : QDialog(parent),
      dbName_(GetDBName()),
      dbServer_(GetDBServer()),
      dbUser_(GetDBUser()),
      dbPass_(GetDBPass())
{
    setWindowTitle(UtilMessage(14));

    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("kind"));
    kind_->addItems({kLocalDb, kAccess, kSqlServer});
    // If the stored kind is not in the list, findText gives -1 and the combo has no selection, so
    // Choice reports an empty kind. The match is exact and case-sensitive.
    kind_->setCurrentIndex(kind_->findText(GetDatabase(), Qt::MatchFixedString | Qt::MatchCaseSensitive));

    hint_ = label(16, "hint", this);   // control 204
    hint_->setWordWrap(true);
    folder_ = edit("dataFolder", this);
    folder_->setText(GetNetworkVX());
    database_ = edit("database", this);
    server_ = edit("server", this);
    user_ = edit("user", this);
    password_ = edit("password", this);
    password_->setEchoMode(QLineEdit::Password);
    browse_ = new QPushButton(QStringLiteral("..."), this);
    browse_->setObjectName(QStringLiteral("browse"));

    auto* databaseRow = new QHBoxLayout;
    databaseRow->addWidget(database_);
    databaseRow->addWidget(browse_);
    auto* form = new QFormLayout;
    form->addRow(label(15, "kindLabel", this), kind_);          // control 228
    form->addRow(label(17, "folderLabel", this), folder_);      // control 229
    form->addRow(label(18, "databaseLabel", this), databaseRow);  // control 230
    form->addRow(label(19, "serverLabel", this), server_);      // control 205
    form->addRow(label(20, "userLabel", this), user_);          // control 206
    form->addRow(label(21, "passwordLabel", this), password_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint_);
    layout->addWidget(buttons);

    // The index was set before this signal is connected, so the first filling is done by hand.
    showKind();
    connect(kind_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { showKind(); });
    connect(folder_, &QLineEdit::textChanged, this, [this] { folderEdited(); });
    connect(browse_, &QPushButton::clicked, this, [this] { browse(); });
}

void DlgAssistenteConexao::showKind()
{
    const QString kind = kind_->currentText();
    const bool access = kind == kAccess;
    const bool sqlServer = kind == kSqlServer;
    const bool localDb = kind == kLocalDb;

    // For Access the database field is read-only and shows the folder plus the stored name; only
    // the folder edit or the picker changes it. For LocalDB the field is disabled. LocalDB with no
    // stored server shows GetVersionTag() as the server.
    hint_->setText(UtilMessage(access ? 24 : 16));
    database_->setReadOnly(access);
    database_->setEnabled(!localDb);
    database_->setText(access ? folder_->text() + dbName_ : dbName_);
    browse_->setEnabled(access);

    server_->setEnabled(sqlServer || localDb);
    if (sqlServer)
        server_->setText(dbServer_);
    else if (localDb)
        server_->setText(dbServer_.isEmpty() ? GetVersionTag() : dbServer_);
    else
        server_->clear();

    user_->setEnabled(sqlServer);
    password_->setEnabled(sqlServer);
    user_->setText(sqlServer ? dbUser_ : QString());
    password_->setText(sqlServer ? dbPass_ : QString());
}

// Only for Access, typing a folder points the database at the fixed file below it. Example: folder
// C:\Proj gives C:\Proj\DADOS\MDB\BASE.MDB.
void DlgAssistenteConexao::folderEdited()
{
    if (kind_->currentText() == kAccess)
        database_->setText(folder_->text() + QStringLiteral("\\DADOS\\MDB\\BASE.MDB"));
}

void DlgAssistenteConexao::browse()
{
    // The system filter "*.mdb|*.MDB||" in the picker's own form.
    const QString file = win::OpenFileName(UtilMessage(18), folder_->text(), QStringLiteral("*.mdb (*.mdb *.MDB)"));
    if (!file.isEmpty())
        database_->setText(backslashes(file));
}

ConnectionChoice DlgAssistenteConexao::Choice() const
{
    ConnectionChoice choice;
    choice.kind = kind_->currentText();
    // Example: " C:/Proj " becomes "C:\Proj\" after trimming, converting and the appended
    // backslash. An empty folder stays empty.
    choice.folder = backslashes(folder_->text().trimmed());
    // Every user of the folder appends names to it directly.
    if (!choice.folder.isEmpty() && !choice.folder.endsWith(QLatin1Char('\\')))
        choice.folder += QLatin1Char('\\');
    choice.database = database_->text();
    if (choice.kind == kAccess) {
        // The connection opens folder + DBName: keep the part below the folder.
        const QString file = backslashes(choice.database);
        if (!choice.folder.isEmpty() && file.startsWith(choice.folder, Qt::CaseInsensitive))
            choice.database = file.mid(choice.folder.size());
    }
    // Server and account are filled only for the kinds that use them, so an Access choice returns
    // them empty.
    if (choice.kind == kSqlServer || choice.kind == kLocalDb)
        choice.server = server_->text();
    if (choice.kind == kSqlServer) {
        choice.user = user_->text();
        choice.password = password_->text();
    }
    return choice;
}
