/*
 * Edits the list of drawing standards in memory, then writes the differences to the project
 * database. Each list item carries its stored key, which is empty for entries added here. The
 * dialog also keeps the pairs it was opened with and the keys of stored entries the user deleted.
 * After OK, Renamed, Added and DeletedKeys derive the changes from that state.
 * ApplyStandardChanges applies them in that order, and ApplyAnswer presses the same buttons from a
 * text answer.
 */
#include "src/db/DlgNormas.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/win/Dialogs.h"
#include "src/db/DBConnection.h"
#include "src/db/ProjectTables.h"
#include "src/db/WriteTransaction.h"
#include "src/settings/Messages.h"

namespace {

constexpr int kKeyRole = Qt::UserRole;   // NORM_KEY; empty for a standard added here
constexpr int kStandardInUse = 272;      // "%d" catalogue components use the standard

QPushButton* button(int message, const char* name, QWidget* parent)
{
    auto* push = new QPushButton(UtilMessage(message), parent);
    push->setObjectName(QLatin1String(name));
    push->setAutoDefault(false);
    return push;
}

}  // namespace

CDlgNormas::CDlgNormas(const QList<QPair<QString, QString>>& standards, QWidget* parent)
    : QDialog(parent), original_(standards)
{
    setWindowTitle(UtilMessage(260));
    auto* listLabel = new QLabel(UtilMessage(261), this);
    listLabel->setObjectName(QStringLiteral("standardsLabel"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("standards"));
    // Items show the trimmed text while original_ keeps the padded text, so Renamed trims before
    // it compares.
    for (const auto& [key, description] : standards) {
        auto* item = new QListWidgetItem(description.trimmed(), list_);   // CHAR columns come back padded
        item->setData(kKeyRole, key);
    }
    auto* descriptionLabel = new QLabel(UtilMessage(262), this);
    descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    description_ = new QLineEdit(this);
    description_->setObjectName(QStringLiteral("description"));

    auto* add = button(263, "add", this);
    auto* rename = button(264, "rename", this);
    auto* remove = button(265, "delete", this);
    connect(add, &QPushButton::clicked, this, [this] { Add(); });
    connect(rename, &QPushButton::clicked, this, [this] { Rename(); });
    connect(remove, &QPushButton::clicked, this, [this] { Delete(); });
    // Selecting an entry copies its text into the edit, which is the text Rename then changes.
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        if (current != nullptr)
            description_->setText(current->text());
    });

    auto* actions = new QHBoxLayout;
    actions->addWidget(add);
    actions->addWidget(rename);
    actions->addWidget(remove);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listLabel);
    layout->addWidget(list_);
    layout->addWidget(descriptionLabel);
    layout->addWidget(description_);
    layout->addLayout(actions);
    layout->addWidget(buttons);
}

// The duplicate check ignores case and runs over the whole list. except skips the entry being
// renamed, so a rename that only changes its case is allowed.
bool CDlgNormas::isRepeated(const QString& description, const QListWidgetItem* except) const
{
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i) != except && list_->item(i)->text().compare(description, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool CDlgNormas::Add()
{
    const QString description = description_->text().trimmed();
    if (description.isEmpty())
        return false;
    if (isRepeated(description, nullptr)) {
        win::MessageBox(UtilMessage(266), windowTitle(), win::MB_OK | win::MB_ICONWARNING);
        return false;
    }
    // The empty key marks the standard as new; it receives a key only in ApplyStandardChanges.
    auto* item = new QListWidgetItem(description, list_);
    item->setData(kKeyRole, QString());
    list_->setCurrentItem(item);
    return true;
}

bool CDlgNormas::Rename()
{
    QListWidgetItem* item = list_->currentItem();
    const QString description = description_->text().trimmed();
    if (item == nullptr || description.isEmpty() || description == item->text())
        return false;
    if (isRepeated(description, item)) {
        win::MessageBox(UtilMessage(266), windowTitle(), win::MB_OK | win::MB_ICONWARNING);
        return false;
    }
    item->setText(description);
    return true;
}

bool CDlgNormas::Delete()
{
    QListWidgetItem* item = list_->currentItem();
    if (item == nullptr)
        return false;
    // Only stored entries are queued for deletion, so a standard added and then deleted in the
    // same session leaves nothing to apply.
    const QString key = item->data(kKeyRole).toString();
    if (!key.isEmpty())
        deleted_ << key;
    delete item;
    description_->clear();
    return true;
}

// Returns a pair for each stored entry whose trimmed original text differs from its current text,
// in list order. New entries are skipped.
QList<QPair<QString, QString>> CDlgNormas::Renamed() const
{
    QList<QPair<QString, QString>> renamed;
    for (int i = 0; i < list_->count(); ++i) {
        const QString key = list_->item(i)->data(kKeyRole).toString();
        if (key.isEmpty())
            continue;
        for (const auto& [originalKey, description] : original_)
            if (originalKey == key && description.trimmed() != list_->item(i)->text())
                renamed.append({key, list_->item(i)->text()});
    }
    return renamed;
}

QStringList CDlgNormas::Added() const
{
    QStringList added;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->data(kKeyRole).toString().isEmpty())
            added << list_->item(i)->text();
    return added;
}

bool CDlgNormas::ApplyAnswer(QDialog& dialog, const QString& answer)
{
    // The dialog passed in must be a CDlgNormas; the cast is not checked.
    auto& self = static_cast<CDlgNormas&>(dialog);
    // Example: "standards=1;description=ISO 128;rename" selects the second entry, sets the edit
    // and renames the entry. A button that changes nothing does not stop the run. An unknown piece
    // returns false and leaves the earlier pieces applied.
    for (const QString& piece : answer.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int equals = piece.indexOf(QLatin1Char('='));
        const QString name = (equals < 0 ? piece : piece.left(equals)).trimmed();
        const QString value = equals < 0 ? QString() : piece.mid(equals + 1);
        if (equals < 0 && name == QLatin1String("add"))
            self.Add();
        else if (equals < 0 && name == QLatin1String("rename"))
            self.Rename();
        else if (equals < 0 && name == QLatin1String("delete"))
            self.Delete();
        else if (equals >= 0 && name == QLatin1String("description"))
            self.description_->setText(value);
        else if (equals >= 0 && name == QLatin1String("standards")) {
            // A text match, which ignores case, wins over an index, so when an entry is named "2"
            // the value 2 selects that entry.
            const QList<QListWidgetItem*> found = self.list_->findItems(value.trimmed(), Qt::MatchFixedString);
            bool isIndex = false;
            const int index = value.toInt(&isIndex);
            if (!found.isEmpty())
                self.list_->setCurrentItem(found.first());
            else if (isIndex && index >= 0 && index < self.list_->count())
                self.list_->setCurrentRow(index);
            else
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool ApplyStandardChanges(const CDlgNormas& dialog)
{
    // New standards take their keys before any is deleted, so a key deleted now is
    // not handed straight to a new standard. A key and its insert are one write
    // transaction: sessions adding at once never take the same key.
    CDBConnection& db = CDBConnection::Instance();
    bool allRan = true;
    for (const auto& [key, description] : dialog.Renamed())
        allRan = UpdateStandard(key, description) && allRan;
    for (const QString& description : dialog.Added()) {
        allRan = RunInWriteTransaction(db, [&description] {
            // An empty key from NextStandardKey becomes "1".
            QString key = NextStandardKey().trimmed();
            if (key.isEmpty())
                key = QStringLiteral("1");
            return InsertStandard(key, description);
        }) && allRan;
    }
    // A standard the catalogue still uses keeps its key, or a later standard would
    // take over its components and its library folder. The warning waits for the
    // user, so it comes after the transaction.
    for (const QString& key : dialog.DeletedKeys()) {
        int users = 0;
        allRan = RunInWriteTransaction(db, [&key, &users] {
            users = StandardUseCount(key);
            // For a standard in use, the function deletes nothing and returns false, which also
            // makes allRan false. users is set inside the transaction and tells the code
            // afterwards whether to warn.
            return users == 0 && DeleteStandard(key);
        }) && allRan;
        // Example: with 3 users, the message's %d becomes 3.
        if (users > 0)
            win::MessageBox(UtilMessage(kStandardInUse).replace(QLatin1String("%d"), QString::number(users)),
                            dialog.windowTitle(), win::MB_OK | win::MB_ICONWARNING);
    }
    return allRan;
}
