/*
 * Finds and erases symbol-table records that nothing in the database refers to. Each pass,
 * collectUses walks every live object and gathers the upper-case names and handles it mentions,
 * from typed properties, kept raw tags, XData, xrecords, dictionaries and header variables.
 * odPurge then scans five tables and erases each record that is not dependent, protected, used or
 * outside the mask. Passes repeat until one erases nothing, because a block erased in one pass
 * takes its entities with it, and they may have held the only use of a layer or line type.
 */
#include "platform/oda/OdDbPurge.h"

#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDbText.h"
#include "platform/oda/OdDbXrecord.h"
#include "odinternal/OdDbInternals.h"

#include <QRegularExpression>
#include <QSet>
#include <unordered_set>

namespace {

// Records that are kept whatever uses them, by table.
bool isProtected(const QString& table, const QString& upperName)
{
    // Callers pass the name already upper-cased, so "Defpoints" is matched as "DEFPOINTS"; any
    // table not listed here protects nothing.
    if (table == QLatin1String("LAYER"))
        return upperName == QLatin1String("0") || upperName == QLatin1String("DEFPOINTS");
    if (table == QLatin1String("LTYPE"))
        return upperName == QLatin1String("BYLAYER") || upperName == QLatin1String("BYBLOCK")
            || upperName == QLatin1String("CONTINUOUS");
    if (table == QLatin1String("STYLE"))
        return upperName == QLatin1String("STANDARD");
    if (table == QLatin1String("APPID"))
        return upperName == QLatin1String("ACAD");
    return false;
}

// Everything live objects refer to in one pass: handles are compared with record handles, names
// with upper-cased record names.
struct Uses {
    std::unordered_set<uint64_t> handles;
    QSet<QString> names;   // upper case; a name used in any table protects that name in every table

    // An empty text adds nothing.
    void name(const QString& text)
    {
        if (!text.isEmpty())
            names.insert(text.toUpper());
    }
    // Each kept tag counts by the value kind of its group code: handle codes are parsed as
    // handles, text codes count as names, and other kinds are ignored. Any text in kept tags that
    // equals a record name therefore keeps that record, whatever the text means.
    void tags(const OdDbRawTags& raw)
    {
        raw.forEach([this](int code, std::string_view value) {
            const OdDxfValueKind kind = odDxfValueKind(code);
            if (kind == OdDxfValueKind::kHandle)
                handles.insert(OdDbHandle(QString::fromUtf8(value.data(), int(value.size()))).value());
            else if (kind == OdDxfValueKind::kText)
                name(QString::fromUtf8(value.data(), int(value.size())));
        });
    }
    // The same rule as tags(), applied to typed values such as XData.
    void typed(std::span<const OdDbTypedValue> values)
    {
        for (const OdDbTypedValue& value : values) {
            if (value.kind() == OdDxfValueKind::kHandle)
                handles.insert(OdDbHandle(value.string()).value());
            else if (value.kind() == OdDxfValueKind::kText)
                name(value.string());
        }
    }
};

Uses collectUses(OdDbDatabase& database)
{
    Uses uses;
    for (OdDbStub& stub : OdDbInternals::stubs(database)) {
        OdDbObject* object = stub.object;
        // Erased objects are skipped, so uses held only by something erased in an earlier pass
        // stop counting in the next pass.
        if (!object || object->isErased())
            continue;
        uses.tags(object->extraTags());
        uses.tags(object->appDataTags());
        uses.typed(object->xData());
        for (const QString& app : object->xDataApps())
            uses.name(app);
        if (auto* entity = dynamic_cast<OdDbEntity*>(object)) {
            uses.tags(entity->commonExtraTags());
            uses.name(entity->layer());
            uses.name(entity->linetype());
            if (auto* text = dynamic_cast<OdDbText*>(entity))
                uses.name(text->textStyle());
            if (auto* reference = dynamic_cast<OdDbBlockReference*>(entity))
                uses.handles.insert(reference->blockTableRecord().handle().value());
        } else if (auto* layer = dynamic_cast<OdDbLayerTableRecord*>(object)) {
            uses.name(layer->linetype());
        } else if (auto* dictionary = dynamic_cast<OdDbDictionary*>(object)) {
            // Dictionary entries keep the objects they point at, by handle.
            for (const auto& entry : dictionary->entries())
                uses.handles.insert(entry.id.handle().value());
        } else if (auto* xrecord = dynamic_cast<OdDbXrecord*>(object)) {
            uses.typed(xrecord->rbChain());
        }
    }
    // Header variables are scanned as raw tags, so a style or layer named there counts as used.
    for (const OdDbDatabase::HeaderVariable& variable : database.header())
        uses.tags(variable.values);
    // The current layer is kept by its handle.
    if (const auto layer = database.getClayer(); layer.isValid())
        uses.handles.insert(layer.handle().value());
    return uses;
}

bool blockIsKept(const OdDbBlockTableRecord& block)
{
    return block.isLayout() || block.isAnonymous() || block.isFromExternalReference();
}

bool styleIsKept(const OdDbSymbolTableRecord& record)
{
    return record.flags() & 1;   // a shape file, not a text style
}

// The block's entities are erased before the record, each opened for write; the next pass then
// ignores the layers and styles they used.
void eraseBlock(OdDbBlockTableRecord& block)
{
    for (const OdDbObjectId& id : block.entityIds())
        id.openObject(OdDb::kForWrite)->erase();
    block.erase();
}

}  // namespace

QStringList odPurge(OdDbDatabase& database, const QString& nameMask)
{
    // The wildcard pattern is anchored, so the whole name must match: "A*" keeps "BA" but may
    // erase "ABC".
    const QRegularExpression mask(QRegularExpression::wildcardToRegularExpression(nameMask),
                                  QRegularExpression::CaseInsensitiveOption);
    const QString tables[] = {QStringLiteral("BLOCK_RECORD"), QStringLiteral("LAYER"), QStringLiteral("LTYPE"),
                              QStringLiteral("STYLE"), QStringLiteral("APPID")};
    QStringList erased;
    for (bool again = true; again;) {
        again = false;
        // Uses are gathered again every pass, because the erasures of the previous pass removed
        // some of them.
        const Uses uses = collectUses(database);
        for (const QString& table : tables) {
            const OdDbObjectId tableId = database.getTableId(table);
            if (!tableId.isValid())
                continue;
            const auto symbols = tableId.openObjectAs<OdDbSymbolTable>();
            for (const OdDbObjectId& id : symbols->recordIds()) {
                const auto record = id.openObjectAs<OdDbSymbolTableRecord>();
                const QString name = record->getName();
                const QString upper = name.toUpper();
                // A name used in any table keeps the record of that name in every table, so a
                // layer and a text style both named "X" protect each other.
                if (record->isDependent() || isProtected(table, upper) || uses.names.contains(upper)
                    || uses.handles.count(id.handle().value()) || !mask.match(name).hasMatch())
                    continue;
                if (table == QLatin1String("STYLE") && styleIsKept(*record))
                    continue;
                // The cast is null for records that are not blocks, and those skip the block-only
                // rules.
                const auto block = record.cast<OdDbBlockTableRecord>();
                if (block && blockIsKept(*block))
                    continue;
                // The record is opened read-only above and must be opened for write before it is
                // erased.
                record->upgradeOpen();
                if (block)
                    eraseBlock(*block);
                else
                    record->erase();
                // For example, "LAYER Walls" or "BLOCK_RECORD Door", using the name as stored
                // rather than upper-cased.
                erased << table + QLatin1Char(' ') + name;
                again = true;
            }
        }
        // Only a pass that erased something tells the database, and only that pass leads to
        // another pass.
        if (again)
            database.referencesChanged();
    }
    return erased;
}
