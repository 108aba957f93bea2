#pragma once
// The standards dialog behind configuraNormas: the drawing standards of the
// project database (BDNORMAS) in a list, with add, rename and delete. Changes
// stay in the dialog until OK; Cancel leaves the table as it was.
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

class CDlgNormas : public QDialog {
public:
    // standards: (NORM_KEY, NORM_DESCR) pairs, shown in this order.
    explicit CDlgNormas(const QList<QPair<QString, QString>>& standards, QWidget* parent = nullptr);

    // Each acts on the description edit and the selected entry, as the buttons do;
    // false when nothing changed (no selection, empty or repeated description).
    bool Add();
    bool Rename();
    bool Delete();

    // The changes after OK, in the order to apply them.
    QStringList DeletedKeys() const { return deleted_; }
    QList<QPair<QString, QString>> Renamed() const;   // (key, new description)
    QStringList Added() const;                        // descriptions of new standards

    // A headless answer: ";"-separated pieces, applied in order, then OK:
    // "standards=<entry or index>", "description=<text>", and the button names
    // "add", "rename", "delete". False when a piece fits nothing.
    static bool ApplyAnswer(QDialog& dialog, const QString& answer);

private:
    bool isRepeated(const QString& description, const QListWidgetItem* except) const;

    QListWidget* list_;
    QLineEdit* description_;
    QList<QPair<QString, QString>> original_;
    QStringList deleted_;
};

// Writes the dialog's changes to BDNORMAS; true when every statement ran.
bool ApplyStandardChanges(const CDlgNormas& dialog);
