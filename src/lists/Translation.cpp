/*
 * Builds and applies the prompt translation table: TranslationDrawings lists the candidate
 * drawings of a folder, CollectPrompts gathers unique prompts, TranslationCsv writes them as rows
 * whose two columns are equal, and ParseTranslationTable with ApplyTranslation reads an edited
 * table back and rewrites the matching prompts. Each database pass goes through
 * forEachAttributeDefinition, which visits the model-space attribute definitions.
 */
#include "src/lists/Translation.h"

#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/win/CodePage.h"
#include "platform/win/FindFile.h"

namespace vx {

namespace {

constexpr int kLongestTableLine = 499;   // the longest line the table reader takes

const QString kSeparator = QStringLiteral(";");

template <class Visit>
void forEachAttributeDefinition(const OdDbDatabase& database, OdDb::OpenMode mode, Visit visit)
{
    const auto modelSpace = database.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    for (const OdDbObjectId& id : modelSpace->entityIds()) {
        const auto object = id.openObject(OdDb::kForRead);
        if (const auto definition = object.cast<OdDbAttributeDefinition>()) {
            // Upgrading here, rather than opening every entity for write, leaves all the other
            // entities open for reading only.
            if (mode == OdDb::kForWrite)
                definition->upgradeOpen();
            visit(*definition);
        }
    }
}

}  // namespace

QStringList TranslationDrawings(const QString& folder)
{
    QStringList paths;
    // "." and ".." are left out by name: the order in which a folder lists them is
    // not fixed here, and neither is whether they are writable.
    for (win::FindFile find(folder + QStringLiteral("\\*")); find.found(); find.next()) {
        const win::FindData& entry = find.data();
        if (entry.name == QLatin1String(".") || entry.name == QLatin1String("..") || entry.isDirectory()
            || entry.isReadOnly())
            continue;
        QString path = folder + QLatin1Char('\\') + entry.name;
        // Joining with a backslash doubles it when the folder already ends in one, and the replace
        // undoes that: "C:\b\" and "a.dwg" give "C:\b\a.dwg".
        paths << path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    return paths;
}

void CollectPrompts(const OdDbDatabase& database, QStringList& prompts)
{
    forEachAttributeDefinition(database, OdDb::kForRead, [&](const OdDbAttributeDefinition& definition) {
        const QString prompt = definition.prompt();
        if (!prompt.isEmpty() && prompt != QLatin1String(" ") && !prompts.contains(prompt))
            prompts << prompt;
    });
}

QByteArray TranslationCsv(const QStringList& prompts)
{
    QString text = QStringLiteral("ORIGINAL") + kSeparator + QStringLiteral("TRADUZIDO\n");
    for (const QString& prompt : prompts)
        text += prompt + kSeparator + prompt + QLatin1Char('\n');
    return win::ToAnsi(text);
}

std::vector<blocoTraducao> ParseTranslationTable(const QByteArray& csv)
{
    std::vector<blocoTraducao> table;
    qsizetype start = 0;
    bool header = true;
    while (start < csv.size()) {
        qsizetype end = csv.indexOf('\n', start);
        if (end < 0)
            end = csv.size();
        QByteArray line = csv.mid(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);   // a table saved with CR LF line ends
        // Checked before the header is skipped, so an over-long first line leaves the table empty.
        if (line.size() > kLongestTableLine)
            break;
        if (header) {
            header = false;
            continue;
        }
        const QStringList pieces =
            win::FromAnsi(line).remove(QLatin1Char('"')).split(kSeparator, Qt::SkipEmptyParts);
        // A missing piece reads as empty: the line "A" gives the row (A, ""), and an empty line
        // gives a row of two empty texts.
        table.push_back({pieces.value(0), pieces.value(1)});
    }
    return table;
}

int ApplyTranslation(OdDbDatabase& database, const std::vector<blocoTraducao>& table)
{
    int changed = 0;
    forEachAttributeDefinition(database, OdDb::kForWrite, [&](OdDbAttributeDefinition& definition) {
        const QString prompt = definition.prompt();
        bool matched = false;
        for (const blocoTraducao& row : table) {
            // No break: every matching row is applied in turn, so the last one's translation
            // stays.
            if (row.original == prompt) {
                definition.setPrompt(row.traduzido);
                matched = true;
            }
        }
        // Counts a definition once however many rows matched it, also when the translation equals
        // the old prompt.
        changed += matched;
    });
    return changed;
}

}  // namespace vx
