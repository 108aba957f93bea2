#pragma once
// The shared block library: one folder of block drawings per standard under the
// network data folder, root + S + "\BLOCOS\" + N + ".dwg", and the cleanup that
// moves the drawings nothing names any more to the recycle bin. Block names,
// file names and folder names compare without regard to case, as they do on
// the file systems the library is shared from.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vx {

// "*DIRETORIO_REDE*" followed by "DADOS\"; empty when the variable has no text.
QString BlockLibraryRoot();

// Adds value trimmed and upper-cased unless it is empty or already listed.
void EnterUsedName(QStringList& names, const QString& value);

// Block names the catalogue and the templates still name (see the definition);
// none when a query failed (its error has been shown).
std::optional<QStringList> UsedBlockNames();
// Distinct non-empty standards of BDVX and BDBLOCOS, as first stored ("Nema"
// and "NEMA" are one standard); none when a query failed.
std::optional<QStringList> LibraryStandards();

struct LibraryFile {
    QString folder;     // the standard's block folder as named on disk, "\" built
    QString name;       // with its extension
    bool readOnly = false;
    QString path() const { return folder + QLatin1Char('\\') + name; }
};
// The block drawings ("*.dwg", any case) of every standard's block folder,
// standard by standard; read-only ones included and flagged.
QList<LibraryFile> LibraryFiles(const QString& root, const QStringList& standards);

// Adds the blocks that the used blocks' drawings name in attribute definitions
// tagged BLOCK... or BLOCO..., also for names added on the way. Returns the
// paths of used drawings that could not be read: what they name is unknown.
QStringList AddNestedBlockNames(const QList<LibraryFile>& files, QStringList& used);

// Whether a library file name (with ".dwg") names a used block, directly or as
// "Z_VX_" + a used name.
bool IsUsedLibraryFile(const QString& fileName, const QStringList& used);

struct LibraryCleanup {
    bool databaseFailed = false;   // a query failed: nothing was moved
    QStringList unreadable;        // used drawings that could not be read: nothing was moved
    int moved = 0;                 // drawings moved to the recycle bin
    QStringList notMoved;          // drawings whose move failed
    bool found() const { return moved > 0 || !notMoved.isEmpty(); }
};

// One pass over the library.
LibraryCleanup CleanupPass();
// Passes while one moves something, their outcomes added up; stops at a pass
// that failed or found an unreadable used drawing.
LibraryCleanup CleanBlockLibrary();
// What the user is told: the drawings moved, or message 40 when nothing was
// found; why nothing was moved; the drawings that could not be moved.
QString CleanupReport(const LibraryCleanup& cleanup);

}  // namespace vx
