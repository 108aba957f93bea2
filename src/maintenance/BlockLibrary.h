#pragma once
// The shared block library: one folder of block drawings per standard under the
// network data folder, root + S + "\BLOCOS\" + N + ".dwg", and the cleanup that
// moves the drawings nothing names any more to the recycle bin.
#include <QList>
#include <QString>
#include <QStringList>

namespace vx {

// "*DIRETORIO_REDE*" followed by "DADOS\"; empty when the variable has no text.
QString BlockLibraryRoot();
QString BlockDrawingPath(const QString& root, const QString& standard, const QString& blockName);

// Adds value trimmed and upper-cased unless it is empty or already listed.
void EnterUsedName(QStringList& names, const QString& value);

// Block names the catalogue and the templates still name (see the definition).
QStringList UsedBlockNames();
// Distinct non-empty standards of BDVX and BDBLOCOS, as stored (they name folders).
QStringList LibraryStandards();
// Adds the blocks that the used blocks' drawings name in attribute definitions
// tagged BLOCK... or BLOCO..., also for names added on the way.
void AddNestedBlockNames(const QString& root, const QStringList& standards, QStringList& used);

struct LibraryFile {
    QString name;       // with its extension
    QString standard;
};
// The library's block drawings, standard by standard; read-only ones are left out.
QList<LibraryFile> LibraryFiles(const QString& root, const QStringList& standards);

// Whether a library file name (with ".dwg") names a used block, directly or as
// "Z_VX_" + a used name.
bool IsUsedLibraryFile(const QString& fileName, const QStringList& used);

// One pass: -1 when there is no used name or no library file, else the number of
// drawings moved to the recycle bin.
int CleanupPass();
// Passes while one moves something; the number moved in all.
int CleanBlockLibrary();

}  // namespace vx
