/*
 * Keeps the attribute values of the master reference and of the page blocks in step.
 * FindMasterReference and ReadMasterRecords locate and read the master. LayerPrefixes and
 * MasterTargetNames give the names of the page blocks, and forEachAttributeShownBy walks the
 * model-space references to those blocks. ExportMaster copies the master's values out to the page
 * blocks, and ImportMaster gathers the page blocks' values back into the master. Both end by
 * recording the master's values as applied under app::kVxMestreAtts, which MasterChanged later
 * compares with the master's current values; the standing update answer is kept apart, under
 * app::kVxMestreAsk.
 */
#include "src/maintenance/MasterBlock.h"

#include <QHash>
#include <QSet>
#include <unordered_map>
#include <unordered_set>

#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "src/model/DrawingAccess.h"
#include "src/model/DrawingNames.h"

namespace vx {

namespace {

// The group code of string items in extended data; textItems keeps only items of this code and
// writeTextItems writes only this code.
constexpr int kText = kXDataStringCode;

// Model-space references by block, each list in drawing order.
std::unordered_map<OdDbObjectId, OdDbObjectIdArray> referencesByBlock(OdDbDatabase& database)
{
    std::unordered_map<OdDbObjectId, OdDbObjectIdArray> byBlock;
    const auto modelSpace = database.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    // Entities that do not cast to a block reference give null and are skipped; each block's list
    // grows in the order of the walk, which keeps drawing order.
    for (const OdDbObjectId& id : modelSpace->entityIds())
        if (const auto reference = id.openObject().cast<OdDbBlockReference>())
            byBlock[reference->blockTableRecord()].push_back(id);
    return byBlock;
}

// Block ids of the names that exist, each once, in the order of the names.
OdDbObjectIdArray blocksNamed(OdDbDatabase& database, const QStringList& names)
{
    OdDbObjectIdArray blocks;
    std::unordered_set<OdDbObjectId> seen;
    const auto table = database.getBlockTableId().openObjectAs<OdDbBlockTable>();
    for (const QString& name : names) {
        const OdDbObjectId id = table->getAt(name);
        // A name missing from the table gives a null id and is dropped; seen keeps a block out
        // once it is listed, so the names {A, B, A} give the ids of A and then B.
        if (!id.isNull() && seen.insert(id).second)
            blocks.push_back(id);
    }
    return blocks;
}

// Visits every attribute of the model-space references to the blocks named, block
// by block in the order of the names, each block's references in drawing order.
template <class Visit>
void forEachAttributeShownBy(OdDbDatabase& database, const QStringList& names, Visit visit)
{
    // The map is built once, so each target block is looked up in it instead of model space being
    // walked again for every name.
    const auto byBlock = referencesByBlock(database);
    for (const OdDbObjectId& block : blocksNamed(database, names)) {
        const auto found = byBlock.find(block);
        // A block that is defined but has no reference in model space has no entry and is passed
        // over.
        if (found == byBlock.end())
            continue;
        for (const OdDbObjectId& referenceId : found->second) {
            const auto reference = referenceId.openObjectAs<OdDbBlockReference>();
            // Attributes are opened for read; a visitor that writes must upgrade the open itself,
            // as ExportMaster does.
            for (const OdDbObjectId& attributeId : reference->attributeIds())
                visit(attributeId.openObjectAs<OdDbAttribute>());
        }
    }
}

QStringList textItems(const OdDbObject& object, const QString& application)
{
    QStringList texts;
    const auto items = object.xDataItems(application);
    // Reading starts at index 1 because item 0 of an application's extended data is its 1001
    // application-name item, which writeTextItems writes first.
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i].code() == kText)
            texts << items[i].string();
    return texts;
}

void writeTextItems(OdDbDatabase& database, OdDbObject& object, const QString& application, const QStringList& texts)
{
    // The application has to be in the registered-application table before extended data can name
    // it.
    EnsureRegApp(application, database);
    OdDbTypedValues items{{1001, application}};
    for (const QString& text : texts)
        items.push_back({kText, text});
    // The list replaces the application's extended data, so the texts given become its only string
    // items.
    object.setXData(items);
}

// The master's values as applied: one "tag U+000C value" item per attribute.
void recordApplied(OdDbDatabase& database, const OdDbObjectId& master, const MasterRecords& records)
{
    QStringList items;
    for (const CEAtributo& record : records)
        items << record.tag + QChar(kKeySeparator) + record.text;
    const auto reference = master.openObject(OdDb::kForWrite);
    writeTextItems(database, *reference, app::kVxMestreAtts, items);
}

}  // namespace

OdDbObjectId FindMasterReference(OdDbDatabase& database)
{
    // Null when the drawing has no definition of the master block, so there is nothing to search
    // for.
    const OdDbObjectId block =
        database.getBlockTableId().openObjectAs<OdDbBlockTable>()->getAt(kMasterBlockName);
    if (block.isNull())
        return {};
    const auto modelSpace = database.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    // The first matching reference in model-space order wins, and any later ones are ignored.
    for (const OdDbObjectId& id : modelSpace->entityIds())
        if (const auto reference = id.openObject().cast<OdDbBlockReference>();
            reference && reference->blockTableRecord() == block)
            return id;
    return {};
}

MasterRecords ReadMasterRecords(const OdDbBlockReference& master)
{
    // Keys are upper-cased so that attribute tags find their definitions whatever their case; when
    // a block defines a tag twice, the prompt comes from the first definition.
    QHash<QString, QString> prompts;   // by upper-cased tag, the first definition of each
    // When the definition cannot be opened, every prompt stays empty but the records are still
    // read.
    if (const auto block = master.blockTableRecord().tryOpenObjectAs<OdDbBlockTableRecord>())
        for (const OdDbObjectId& id : block->attributeDefinitionIds()) {
            const auto definition = id.openObjectAs<OdDbAttributeDefinition>();
            const QString key = definition->tag().toUpper();
            if (!prompts.contains(key))
                prompts.insert(key, definition->prompt());
        }
    MasterRecords records;
    // Records follow the reference's attribute order, and repeated tags give repeated records.
    for (const OdDbObjectId& id : master.attributeIds()) {
        const auto attribute = id.openObjectAs<OdDbAttribute>();
        CEAtributo record;
        record.tag = attribute->tag();
        record.prompt = prompts.value(record.tag.toUpper());
        record.text = attribute->textString().trimmed();
        record.id = id;
        record.flag = attribute->isInvisible();
        records.push_back(record);
    }
    return records;
}

QStringList LayerPrefixes(OdDbDatabase& database)
{
    QStringList prefixes;
    QSet<QString> seen;
    const auto layers = database.getLayerTableId().openObjectAs<OdDbLayerTable>();
    for (const OdDbObjectId& id : layers->recordIds()) {
        const QString name = id.openObjectAs<OdDbLayerTableRecord>()->getName();
        if (!name.contains(QLatin1Char('$')))
            continue;
        const QStringList pieces = name.split(QLatin1Char('$'), Qt::SkipEmptyParts);
        // "P$ESQ" splits into ["P", "ESQ"] and gives "P"; "  $ " splits into ["  ", " "], trims to
        // empty and is skipped; "$$" gives no pieces at all.
        const QString prefix = pieces.isEmpty() ? QString() : pieces.first().trimmed();
        if (prefix.isEmpty())
            continue;
        // The same page has several layers (P$ESQ, P$SELO ...): its blocks are visited once.
        if (seen.contains(prefix.toUpper()))
            continue;
        // The upper-cased form goes into seen, while the first spelling met is the one kept.
        seen.insert(prefix.toUpper());
        prefixes << prefix;
    }
    return prefixes;
}

QStringList MasterTargetNames(const QStringList& prefixes)
{
    QStringList names;
    // Prefix P gives SELO_P, IDENTIFY_P, IDENTIFY_P_C, IDENTIFY_P_I, CAPA_P_C and INDICE_P_I.
    for (const QString& p : prefixes)
        names << QStringLiteral("SELO_") + p << QStringLiteral("IDENTIFY_") + p << QStringLiteral("IDENTIFY_") + p + QStringLiteral("_C")
              << QStringLiteral("IDENTIFY_") + p + QStringLiteral("_I") << QStringLiteral("CAPA_") + p + QStringLiteral("_C")
              << QStringLiteral("INDICE_") + p + QStringLiteral("_I");
    // Added once, even when there are no prefixes.
    names << QStringLiteral("BLK_CTR_CAPA");
    return names;
}

std::pair<QString, QString> ParseAppliedItem(QString item)
{
    const QString separator{QChar(kKeySeparator)};
    const QString adjacent = separator + separator;
    const QString spaced = separator + QLatin1Char(' ') + separator;
    // A space is put between adjacent separators so that SkipEmptyParts cannot merge them:
    // "T\f\fX" becomes three pieces and is refused. The loop is needed because the replacements do
    // not overlap: "\f\f\f" still holds a pair after one pass.
    while (item.contains(adjacent))
        item.replace(adjacent, spaced);
    const QStringList pieces = item.split(QChar(kKeySeparator), Qt::SkipEmptyParts);
    // "T\f" and "T" both give (T, empty); an empty item gives no pieces and, like three or more,
    // falls to the empty pair.
    if (pieces.size() == 1)
        return {pieces[0].trimmed(), QString()};
    if (pieces.size() == 2)
        return {pieces[0].trimmed(), pieces[1].trimmed()};
    return {};
}

bool MasterChanged(const OdDbBlockReference& master, const MasterRecords& records)
{
    std::vector<std::pair<QString, QString>> applied;
    // Applied items are parsed in their stored order, so the first item of each tag is met first.
    for (const QString& item : textItems(master, app::kVxMestreAtts))
        applied.push_back(ParseAppliedItem(item));
    for (const CEAtributo& record : records)
        for (const auto& [tag, value] : applied)
            if (!tag.isEmpty() && tag == record.tag) {
                if (value != record.text)
                    return true;
                break;   // the first item of a tag is the one compared
            }
    return false;
}

QString StoredUpdateAnswer(const OdDbBlockReference& master)
{
    const QStringList items = textItems(master, app::kVxMestreAsk);
    if (items.isEmpty())
        return {};
    const QString& answer = items.first();
    // Only the first item counts, and only an exact "S" or "N"; anything else means ask again.
    return answer == QLatin1String("S") || answer == QLatin1String("N") ? answer : QString();
}

void StoreUpdateAnswer(OdDbDatabase& database, const OdDbObjectId& master, const QString& answer)
{
    const auto reference = master.openObject(OdDb::kForWrite);
    writeTextItems(database, *reference, app::kVxMestreAsk, {answer});
}

int ExportMaster(OdDbDatabase& database)
{
    const OdDbObjectId masterId = FindMasterReference(database);
    if (masterId.isNull())
        return 0;
    // The master's values are read once, before any page attribute is written.
    const MasterRecords records = ReadMasterRecords(*masterId.openObjectAs<OdDbBlockReference>());
    int changes = 0;
    forEachAttributeShownBy(database, MasterTargetNames(LayerPrefixes(database)), [&](const auto& attribute) {
        for (const CEAtributo& record : records) {
            // Tags must match exactly, case included.
            if (attribute->tag() != record.tag)
                continue;
            // An attribute is passed over only when both its text and its invisibility already
            // match the record.
            if (attribute->textString() == record.text && attribute->isInvisible() == record.flag)
                continue;
            // The visitor receives the attribute opened for read, so it is upgraded before the
            // write.
            attribute->upgradeOpen();
            attribute->setTextString(record.text);
            // Counts writes, so a tag that appears twice in the master can set and count one
            // attribute twice, and the last record wins.
            ++changes;
        }
    });
    // Recorded even when nothing was written, so MasterChanged stays false until the master's
    // values are edited again.
    recordApplied(database, masterId, records);
    return changes;
}

// Each master attribute is marked "RUR_VX_MESTRE_ATT" (its tag). The values that
// the SELO_ and IDENTIFY_ blocks of the pages show under its tag are gathered:
// when they agree, the master takes that value; when they disagree the master
// keeps its own and "RUR_VX_MESTRE_ATT_MULTI" lists the values met, in the order
// met (the mark goes once they agree again). The values then stand as applied.
int ImportMaster(OdDbDatabase& database)
{
    const OdDbObjectId masterId = FindMasterReference(database);
    if (masterId.isNull())
        return 0;
    MasterRecords records = ReadMasterRecords(*masterId.openObjectAs<OdDbBlockReference>());

    QStringList names;
    for (const QString& p : LayerPrefixes(database))
        names << QStringLiteral("SELO_") + p << QStringLiteral("IDENTIFY_") + p;
    QHash<QString, QStringList> shown;   // by exact tag, distinct values in the order met
    forEachAttributeShownBy(database, names, [&](const auto& attribute) {
        QStringList& values = shown[attribute->tag()];
        const QString value = attribute->textString().trimmed();
        // Values are trimmed and kept once each in the order met: pages showing "A", "A " and "B"
        // give ["A", "B"].
        if (!values.contains(value))
            values << value;
    });

    int changed = 0;
    // Records are changed in place so that recordApplied stores the values taken in.
    for (CEAtributo& record : records) {
        const QStringList values = shown.value(record.tag);
        // Opened for write every time, because the tag mark is rewritten whether or not the text
        // changes.
        const auto attribute = record.id.openObjectAs<OdDbAttribute>(OdDb::kForWrite);
        // A tag that no page shows gives no values, and the master keeps its text.
        if (values.size() == 1 && values.first() != record.text) {
            attribute->setTextString(values.first());
            record.text = values.first();
            ++changed;
        }
        writeTextItems(database, *attribute, app::kVxMestreAtt, {record.tag});
        if (values.size() > 1)
            writeTextItems(database, *attribute, app::kVxMestreAttMulti, values);
        else if (attribute->hasXData(app::kVxMestreAttMulti))
            attribute->setXData({{1001, app::kVxMestreAttMulti}});
    }
    recordApplied(database, masterId, records);
    return changed;
}

}  // namespace vx
