/*
 * Audits drawings with fixes and saves those the audit fully repaired, logging each one. It also
 * offers a dialog that gathers the job's folder, log file and subfolder choice. RunBlockFixer
 * walks the folder with BlockFixerWalk and skips drawings that SkipReadOnlyDrawing rejects. It
 * hands each remaining path to fixDrawing, which opens the drawing as a host document, audits and
 * saves it, and writes its report to the shared log stream. The count of repaired drawings ends in
 * a summary written to both the log and the command line. The dialog only collects the job; the
 * caller runs it after acceptance.
 */
#include "src/maintenance/BlockFixer.h"

#include "platform/host/FxDatabase.h"
#include "platform/host/FxSystemServices.h"
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/win/Dialogs.h"
#include "platform/win/FindFile.h"
#include "platform/win/Folders.h"
#include "src/maintenance/BatchMaintenance.h"
#include "src/module/Convention.h"
#include "src/settings/Messages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

namespace vx {

namespace {

// Written after each repaired drawing's report, to separate the entries in the log.
const QString kSeparatorLine = QString(93, QLatin1Char('-'));

// Host message numbers for the summary; any "%d" in them is replaced by the repair count.
enum SummaryMessage { kRepairedCount = 33, kFinished = 34, kSummaryHeading = 283 };

// Looks at the text from the last dot on. "a.dwg" and "a.dwgx" both match, since ".dwgx" contains
// ".dwg". "a.DWG" and a name without a dot do not.
bool isDrawingName(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && name.mid(dot).contains(QLatin1String(".dwg"));
}

// Enumerates "*.*" once per folder and recurses into subfolders as they are met, only when
// includeSubfolders is set. Links and the dot entries are never entered.
void fixerWalk(const QString& folder, bool includeSubfolders, QStringList& drawings)
{
    for (win::FindFile find(folder + QStringLiteral("\\*.*")); find.found(); find.next()) {
        const win::FindData& entry = find.data();
        if (entry.isDirectory()) {
            if (includeSubfolders && !entry.isLink() && entry.name != QLatin1String(".") && entry.name != QLatin1String(".."))
                fixerWalk(folder + QLatin1Char('\\') + entry.name, includeSubfolders, drawings);
        } else if (isDrawingName(entry.name)) {
            drawings << folder + QLatin1Char('\\') + entry.name;
        }
    }
}

// Returns the part after the last backslash. A path without one comes back whole, since
// lastIndexOf gives -1 and mid then starts at 0.
QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

// Opens the drawing as a document, audits it with fixes and saves it when every
// error found was fixed; true when it was repaired. The working document stays
// the active one. Throws when the drawing cannot be opened or saved.
bool fixDrawing(const QString& path, QTextStream& log)
{
    // Needs the host's document manager; without one the drawing is not opened and the caller
    // prints the thrown error.
    CFxSystemServices* system = GetFxSystemServices();
    CFxDocumentManager* documents = system ? system->documentManager() : nullptr;
    if (!documents)
        throw std::runtime_error("The host has no document manager.");
    // Taken before openDocument so that the closer can make it active again afterwards.
    CFxDocument* working = documents->activeDocument();
    CFxDocument* document = documents->openDocument(win::ToNativePath(path));
    // Built only after openDocument returns, so a failed open leaves nothing to close. From here
    // on, every exit closes the drawing and reactivates the earlier document, including a failed
    // save.
    struct Closer {
        CFxDocumentManager* documents;
        CFxDocument* document;
        CFxDocument* working;
        ~Closer()
        {
            documents->closeDocument(document);
            if (working)
                documents->setActiveDocument(working);
        }
    } closer{documents, document, working};

    // A document with no database counts as not repaired rather than as a failure.
    OdDbDatabase* database = document->database();
    if (!database)
        return false;
    OdDbAuditInfo audit;
    audit.setFixErrors(true);
    database->audit(audit);
    // Not repaired when the audit found nothing, or when any error stayed unfixed. For example, 3
    // errors with 2 fixes returns false and leaves the file unsaved.
    if (audit.numErrors() == 0 || audit.numFixes() < audit.numErrors())
        return false;
    // Saved before it is logged, so the log names only drawings that were written.
    CFxFileData::Create(win::ToNativePath(path), CFxFileData::DrawingFile, kBatchSaveVersion)->save(*database);
    // Each entry is the file name, then each line of the audit report, then the separator line.
    log << fileNameOf(path) << '\n';
    for (const QString& line : audit.reportLines())
        log << line << '\n';
    log << kSeparatorLine << '\n';
    return true;
}

}  // namespace

QStringList BlockFixerWalk(const QString& folder, bool includeSubfolders)
{
    QStringList drawings;
    QString root = folder;
    // Trailing separators are dropped so that each join holds a single backslash; a folder made
    // only of separators yields nothing.
    while (root.endsWith(QLatin1Char('\\')) || root.endsWith(QLatin1Char('/')))
        root.chop(1);
    if (!root.isEmpty())
        fixerWalk(root, includeSubfolders, drawings);
    return drawings;
}

int RunBlockFixer(const BlockFixerJob& job)
{
    QFile file(win::ToNativePath(job.logPath));
    // Opened for appending, so entries from earlier runs stay. Text mode writes each later "\n" as
    // the platform's line ending.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        PrintText(QStringLiteral("\n%1: %2\n").arg(win::ToNativePath(job.logPath), file.errorString()));
        return -1;
    }
    QTextStream log(&file);
    // The log is written as UTF-8, whatever the system code page.
    log.setCodec("UTF-8");
    int repaired = 0;
    for (const QString& path : BlockFixerWalk(job.folder, job.includeSubfolders)) {
        if (SkipReadOnlyDrawing(path))
            continue;
        // A thrown failure is printed and the batch goes on with the next drawing.
        try {
            if (fixDrawing(path, log))
                ++repaired;
        } catch (const std::exception& error) {
            // A drawing that cannot be opened or saved is named and left as it was.
            PrintText(QStringLiteral("\n") + QString::fromUtf8(error.what()) + QStringLiteral("\n"));
        }
    }
    const QString count = QString::number(repaired);
    QString summary;
    // The heading, count and finished messages, in that order, each on its own line; a message
    // without "%d" passes unchanged.
    for (int number : {kSummaryHeading, kRepairedCount, kFinished})
        summary += UtilMessage(number).replace(QLatin1String("%d"), count) + QLatin1Char('\n');
    log << summary;
    // Flushed here so the log holds the summary before it is printed.
    log.flush();
    PrintText(QStringLiteral("\n") + summary);
    // Counts only drawings saved as repaired; skipped and failed drawings are not included.
    return repaired;
}

}  // namespace vx

// Every widget is parented to the dialog, which owns and deletes them. The grid puts the folder
// and the log on their own rows with their browse buttons, and lets the check box and the buttons
// span all three columns.
CDlgBlockFixer::CDlgBlockFixer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgBlockFixer"));
    setWindowTitle(UtilMessage(25));
    auto* layout = new QGridLayout(this);

    auto* folderLabel = new QLabel(UtilMessage(26), this);
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("folder"));
    auto* browseFolder = new QPushButton(QStringLiteral("..."), this);
    browseFolder->setObjectName(QStringLiteral("browseFolder"));
    connect(browseFolder, &QPushButton::clicked, this, &CDlgBlockFixer::browseFolder);

    auto* logLabel = new QLabel(UtilMessage(27), this);
    m_log = new QLineEdit(this);
    m_log->setObjectName(QStringLiteral("log"));
    auto* browseLog = new QPushButton(QStringLiteral("..."), this);
    browseLog->setObjectName(QStringLiteral("browseLog"));
    connect(browseLog, &QPushButton::clicked, this, &CDlgBlockFixer::browseLog);

    m_subfolders = new QCheckBox(UtilMessage(28), this);
    m_subfolders->setObjectName(QStringLiteral("subfolders"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Connected through &QDialog::accept, which still reaches the override below because the call
    // is virtual.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    layout->addWidget(folderLabel, 0, 0);
    layout->addWidget(m_folder, 0, 1);
    layout->addWidget(browseFolder, 0, 2);
    layout->addWidget(logLabel, 1, 0);
    layout->addWidget(m_log, 1, 1);
    layout->addWidget(browseLog, 1, 2);
    layout->addWidget(m_subfolders, 2, 0, 1, 3);
    layout->addWidget(buttons, 3, 0, 1, 3);
}

vx::BlockFixerJob CDlgBlockFixer::job() const
{
    // The texts are returned as typed, with no trimming or path check.
    return {m_folder->text(), m_log->text(), m_subfolders->isChecked()};
}

void CDlgBlockFixer::accept()
{
    // Ignoring Ok keeps the dialog open, so an empty folder or log path never reaches
    // RunBlockFixer from here.
    if (m_folder->text().isEmpty() || m_log->text().isEmpty())
        return;
    QDialog::accept();
}

void CDlgBlockFixer::browseFolder()
{
    const QString folder = win::BrowseForFolder(UtilMessage(29));
    // A cancelled browse returns an empty folder and leaves the field unchanged.
    if (!folder.isEmpty())
        m_folder->setText(folder);
}

void CDlgBlockFixer::browseLog()
{
    // The current log text seeds the save dialog; a cancelled dialog leaves the field unchanged.
    const QString path = win::SaveFileName(QString(), m_log->text(), QStringLiteral("*.txt (*.txt *.TXT)"));
    if (!path.isEmpty())
        m_log->setText(path);
}
