#pragma once
// The language dialog: interface language of the host and the product, and the
// language of the symbol library.
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QComboBox;

class CDlgSelIdioma : public QDialog {
public:
    // libraryLanguages: (LANG_KEY, LANG_DESCR) pairs, shown in this order.
    explicit CDlgSelIdioma(const QList<QPair<QString, QString>>& libraryLanguages, QWidget* parent = nullptr);

    // After OK: 19 Português, 2 English, 11 Español; -1 after Cancel (and before).
    int HostLanguageCode() const { return hostLanguageCode_; }

    void accept() override;
    void reject() override;

private:
    QComboBox* interfaceLanguages_;   // control 10002
    QComboBox* libraryLanguages_;     // control 10003
    int hostLanguageCode_ = -1;
};
