#pragma once
// The connection dialog: kind of project database, data folder, database,
// server and account. It shows the settings; the caller saves what it returns.
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

struct ConnectionChoice {
    QString kind;       // "LOCALDB", "MDB", "SQLSERVER"; empty when none is selected
    QString folder;     // backslashes only, ending with one
    QString database;   // DBName: for the Access kind the file below the folder
    QString server;     // DBServer (the database name for LocalDB)
    QString user;
    QString password;
};

class DlgAssistenteConexao : public QDialog {
public:
    explicit DlgAssistenteConexao(QWidget* parent = nullptr);

    ConnectionChoice Choice() const;

private:
    void showKind();          // fills and enables the fields for the selected kind
    void folderEdited();
    void browse();

    QComboBox* kind_;
    QLabel* hint_;
    QLineEdit* folder_;
    QLineEdit* database_;
    QLineEdit* server_;
    QLineEdit* user_;
    QLineEdit* password_;
    QPushButton* browse_;
    // The stored values, shown again whenever the kind changes.
    QString dbName_, dbServer_, dbUser_, dbPass_;
};
