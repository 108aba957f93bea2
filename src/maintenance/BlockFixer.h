#pragma once
// The block fixer: every drawing of a folder (and, if asked, its subfolders)
// audited with fixes; a drawing whose errors were all fixed is logged and saved.
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QTextStream;

namespace vx {

struct BlockFixerJob {
    QString folder;
    QString logPath;
    bool includeSubfolders = false;
};

// Files under folder ("\" built paths) whose extension holds ".dwg", case as
// written; subfolders only when asked, links to folders never. An empty folder
// yields nothing; a separator ending the folder is dropped.
QStringList BlockFixerWalk(const QString& folder, bool includeSubfolders);

// Runs the job, read-only drawings left out (and named): appends to the log
// and prints the summary. Returns the number of
// repaired drawings, or -1 (after printing why) when the log cannot be opened.
int RunBlockFixer(const BlockFixerJob& job);

}  // namespace vx

class CDlgBlockFixer : public QDialog {
public:
    explicit CDlgBlockFixer(QWidget* parent = nullptr);

    vx::BlockFixerJob job() const;
    // Stays open while the folder or the log file is empty.
    void accept() override;

private:
    void browseFolder();
    void browseLog();

    QLineEdit* m_folder;
    QLineEdit* m_log;
    QCheckBox* m_subfolders;
};
