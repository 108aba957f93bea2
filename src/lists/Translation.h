#pragma once
// The translation table of attribute-definition prompts: collected from a folder
// of block drawings into a two-column CSV file, and read back to rewrite them.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class OdDbDatabase;

namespace vx {

// One row of a translation table: the prompt as found and its translation.
struct blocoTraducao {
    QString original;
    QString traduzido;
};

// The drawings of a folder that the translation commands visit, in enumeration
// order: every entry but "." and "..", sub-folders and read-only files.
QStringList TranslationDrawings(const QString& folder);

// Appends every prompt of the model-space attribute definitions that the list
// does not hold yet; "" and " " are never entered.
void CollectPrompts(const OdDbDatabase& database, QStringList& prompts);

// The CSV text: the header "ORIGINAL;TRADUZIDO", then "prompt;prompt" per prompt,
// in the system's ANSI code page.
QByteArray TranslationCsv(const QStringList& prompts);

// Rows of a CSV text: the first line skipped, quotes removed, pieces split at ";"
// (empty ones dropped). Reading stops at a line longer than 499 characters.
std::vector<blocoTraducao> ParseTranslationTable(const QByteArray& csv);

// Sets each model-space attribute definition's prompt to the translation of the
// last row whose original equals it exactly; returns the prompts changed.
int ApplyTranslation(OdDbDatabase& database, const std::vector<blocoTraducao>& table);

}  // namespace vx
