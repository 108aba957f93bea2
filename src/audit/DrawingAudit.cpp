/*
 * Repairs a drawing's relation data in seven steps that Run calls in a fixed order. Virtual
 * objects, the xrecords of the virtual schematic dictionary, first get unique relations, which are
 * recorded by handle in m_relationByHandle. Drawn copies then read that map, so step 3 must follow
 * step 1. Step 6 gathers the relations that drawn main objects hold into m_relationsInUse, and
 * step 7 replaces virtual relations that clash with them. Messages are fetched once at the start
 * and printed as each change is made; default relations put the object's handle into a message
 * pattern.
 */
#include "src/audit/DrawingAudit.h"

#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDbXrecord.h"
#include "src/audit/VirtualAttributes.h"
#include "src/model/BlockNameClasses.h"
#include "src/model/DrawingAccess.h"
#include "src/model/DrawingNames.h"
#include "src/module/Convention.h"
#include "src/settings/Messages.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace vx {
namespace {

enum AuditMessage {
    kClosing = 51,
    kRelationAssigned = 54,
    kDefaultRelation = 55,
    kVirtualObjectDeleted = 56,
    kClashingRelationReplaced = 67,
};

// QString::replace substitutes every occurrence of this text, not only the first.
const QString kPlaceholder = QStringLiteral("%s");
// Tag of the relation records the repair adds where the object's own tags are unknown.
const QString kPlainRelationTag = QStringLiteral("RELACAO");

// The block name of a virtual object: the second item of its data chain when
// that item has group code 2, else empty.
QString VirtualBlockName(const OdDbXrecord& entry)
{
    const OdDbTypedValues& chain = entry.rbChain();
    // A chain with fewer than two items, or whose second item has another code, yields an empty
    // name.
    if (chain.size() > 1 && chain[1].code() == 2)
        return chain[1].string();
    return QString();
}

// The caller passes the record to the attribute list with Add.
std::unique_ptr<CEAtributo> NewRelationRecord(const QString& tag, const QString& prompt, bool flag, const QString& text)
{
    auto record = std::make_unique<CEAtributo>();
    record->tag = tag;
    record->prompt = prompt;
    record->flag = flag;
    record->text = text;
    return record;
}

// The handle text that a copy names in the k-th item of one application's XData.
std::optional<QString> CopiedHandle(const OdDbBlockReference& reference, const QString& application, int k)
{
    // No XData for the application gives no handle. Otherwise the result is whatever XDataString
    // reads at item k.
    const OdDbTypedValues items = reference.xData(application);
    if (items.empty())
        return std::nullopt;
    return XDataString(items, k);
}

}  // namespace

CDrawingAudit::CDrawingAudit(OdDbDatabase& database)
    : m_database(database)
{
}

void CDrawingAudit::Run()
{
    PrintText(QStringLiteral("\n\n"));
    // The messages are read once, before the steps, and every step reuses them.
    m_closingMessage = UtilMessage(kClosing);
    m_assignedMessage = UtilMessage(kRelationAssigned);
    m_defaultRelationPattern = UtilMessage(kDefaultRelation);
    m_deletedMessage = UtilMessage(kVirtualObjectDeleted);
    m_replacedMessage = UtilMessage(kClashingRelationReplaced);

    // Step 1 fills m_relationByHandle, which step 3 reads, so the order here cannot change.
    AssignVirtualRelations();
    EraseVirtualContacts();
    CarryRelationsToReferences();
    CompleteTerminals();
    CleanRepresentationLists();
    // Step 6 fills m_relationsInUse, which step 7 needs.
    CollectRelationsInUse();
    ReplaceClashingVirtualRelations();
    PrintText(u'\n' + m_closingMessage);
}

QString CDrawingAudit::DefaultRelation(const OdDbHandle& handle) const
{
    // The stored pattern is copied before replacing. With a pattern "R%s" and handle "1A", the
    // result is "R1A".
    return QString(m_defaultRelationPattern).replace(kPlaceholder, handle.ascii());
}

OdDbDictionaryPtr CDrawingAudit::OpenVirtualObjects(OdDb::OpenMode mode) const
{
    OdDbDictionaryPtr namedObjects = m_database.getNamedObjectsDictionaryId().openObjectAs<OdDbDictionary>();
    const OdDbObjectId id = namedObjects->getAt(dictionary::kVirtualSchematic);
    // A drawing without the virtual schematic dictionary gives an empty pointer, and every caller
    // returns on it.
    if (id.isNull())
        return {};
    return id.openObjectAs<OdDbDictionary>(mode);
}

void CDrawingAudit::ForEachModelSpaceReference(const std::function<bool(const QString&)>& acceptsBlock,
                                               const std::function<void(const OdDbBlockReferencePtr&)>& visit) const
{
    OdDbBlockTablePtr blocks = m_database.getBlockTableId().openObjectAs<OdDbBlockTable>();
    for (const OdDbObjectId& blockId : blocks->recordIds()) {
        OdDbBlockTableRecordPtr definition = blockId.openObjectAs<OdDbBlockTableRecord>();
        // Definitions are filtered by name before their references are walked; references outside
        // model space are then dropped.
        if (!acceptsBlock(definition->getName()))
            continue;
        ForEachBlockReference(*definition, [&](const OdDbBlockReferencePtr& reference) {
            if (IsInModelSpace(*reference))
                visit(reference);
        });
    }
}

void CDrawingAudit::AppendInvisibleAttribute(const OdDbBlockReferencePtr& reference, const QString& tag,
                                             const QString& text) const
{
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setTag(tag);
    attribute->setPosition(reference->position());
    attribute->setInvisible(true);
    attribute->setTextString(text);
    // upgradeOpen is called only on a reference opened for read.
    if (!reference->isWriteEnabled())
        reference->upgradeOpen();
    reference->appendAttribute(attribute);
}

// Step 1: every virtual object but a terminal gets a relation of its own; a
// terminal carries none.
void CDrawingAudit::AssignVirtualRelations()
{
    OdDbDictionaryPtr virtualObjects = OpenVirtualObjects(OdDb::kForWrite);
    if (!virtualObjects)
        return;
    // Holds the trimmed relations seen so far in dictionary order, so the first holder of a text
    // keeps it and later holders get defaults.
    QSet<QString> seenRelations;
    for (const OdDbDictionary::Entry& entry : virtualObjects->entries()) {
        OdDbXrecordPtr object = entry.id.openObjectAs<OdDbXrecord>();
        CEListaAtributos attributes;
        ReadVirtualAttributes(*object, attributes);
        CEAtributo* relation = attributes.FirstOfRole(TagRole::Relation);
        const bool hasStrip = attributes.FirstOfRole(TagRole::Strip) != nullptr;
        const bool hasNumber = attributes.FirstOfRole(TagRole::Number) != nullptr;
        const OdDbHandle handle = object->handle();

        // Records the new value under the object's handle for step 3, writes the list back and
        // prints the assignment.
        auto assign = [&](const QString& value) {
            m_relationByHandle.insert(handle.ascii(), value);
            object->upgradeOpen();
            WriteVirtualAttributes(*object, attributes);
            PrintText(u'\n' + QString(m_assignedMessage).replace(kPlaceholder, value));
        };

        // A terminal loses any relation records and gets no map entry.
        if (IsTerminalBlockName(VirtualBlockName(*object))) {
            if (relation) {
                attributes.RemoveAllOfRole(TagRole::Relation);
                object->upgradeOpen();
                WriteVirtualAttributes(*object, attributes);
            }
        } else if (!relation) {
            const QString value = DefaultRelation(handle);
            // With both strip and number, the record uses the convention's relation tag, with that
            // tag as prompt and flag false. Otherwise it uses the plain tag with an empty prompt
            // and flag true.
            if (hasStrip && hasNumber) {
                const QString tag = TagFor(TagRole::Relation);
                attributes.Add(NewRelationRecord(tag, tag, false, value));
            } else {
                attributes.Add(NewRelationRecord(kPlainRelationTag, QString(), true, value));
            }
            assign(value);
        } else {
            const QString text = relation->text.trimmed();
            // Objects that keep their relation are not added to the map, so step 3 does not touch
            // their copies.
            if (text.isEmpty() || seenRelations.contains(text)) {
                const QString value = DefaultRelation(handle);
                relation->text = value;
                assign(value);
            }
            // The original text is inserted, not the replacement.
            seenRelations.insert(text);
        }
    }
}

// Step 2: contacts and push-buttons exist only as drawn symbols.
void CDrawingAudit::EraseVirtualContacts()
{
    OdDbDictionaryPtr virtualObjects = OpenVirtualObjects(OdDb::kForRead);
    if (!virtualObjects)
        return;
    for (const OdDbDictionary::Entry& entry : virtualObjects->entries()) {
        OdDbXrecordPtr object = entry.id.openObjectAs<OdDbXrecord>();
        if (!IsContactBlockName(VirtualBlockName(*object)))
            continue;
        // The handle is printed before the object is erased.
        PrintText(u'\n' + QString(m_deletedMessage).replace(kPlaceholder, object->handle().ascii()));
        object->upgradeOpen();
        object->erase();
    }
}

// Step 3: main objects get their default relation when they have none; copies
// (layout, single-line, representation) take the relation given to the
// schematic object they copy.
void CDrawingAudit::CarryRelationsToReferences()
{
    ForEachModelSpaceReference(IsComponentBlockName, [&](const OdDbBlockReferencePtr& reference) {
        // vx XData marks a main object; any other component reference is treated as a copy.
        const bool isMainObject = reference->hasXData(app::kVx);
        std::optional<QString> value;
        if (isMainObject) {
            // A main object's default is used only when its relation attribute is missing or
            // empty.
            value = DefaultRelation(reference->handle());
        } else {
            // Sources are tried in order: layout item 1, single-line item 1, then representation
            // item 2. The first source present wins, even if its handle is absent from the map.
            std::optional<QString> copied = CopiedHandle(*reference, app::kLayoutPainel, 1);
            if (!copied)
                copied = CopiedHandle(*reference, app::kVxUnifilar, 1);
            if (!copied)
                copied = CopiedHandle(*reference, app::kVxRepresentacao, 2);
            if (copied) {
                const auto found = m_relationByHandle.constFind(*copied);
                if (found != m_relationByHandle.constEnd())
                    value = *found;
            }
        }
        // A copy whose source got no relation in step 1 is left unchanged.
        if (!value)
            return;

        std::unique_ptr<CEAtributo> relation = FindRoleAttribute(*reference, TagRole::Relation);
        // A missing relation is appended invisibly. A copy's existing relation is overwritten. A
        // main object's relation is overwritten only when empty, and is otherwise left alone
        // without a message.
        if (!relation) {
            AppendInvisibleAttribute(reference, TagFor(TagRole::Relation), *value);
        } else if (!isMainObject || relation->text.isEmpty()) {
            OdDbAttributePtr attribute = relation->id.openObjectAs<OdDbAttribute>(OdDb::kForWrite);
            attribute->setTextString(*value);
        } else {
            return;
        }
        // Only main objects are printed; copies are updated silently.
        if (isMainObject)
            PrintText(u'\n' + QString(m_assignedMessage).replace(kPlaceholder, *value));
    });
}

// Step 4: a terminal without strip or number gets a placeholder naming it.
void CDrawingAudit::CompleteTerminals()
{
    ForEachModelSpaceReference(IsTerminalBlockName, [&](const OdDbBlockReferencePtr& reference) {
        const QString handle = reference->handle().ascii();
        // Placeholders carry the handle; handle "2F" gives "SEM_REGUA_2F".
        if (!FindRoleAttribute(*reference, TagRole::Strip))
            AppendInvisibleAttribute(reference, TagFor(TagRole::Strip), QStringLiteral("SEM_REGUA_") + handle);
        if (!FindRoleAttribute(*reference, TagRole::Number))
            AppendInvisibleAttribute(reference, TagFor(TagRole::Number), QStringLiteral("SEM_NUM_") + handle);
    });
}

// Step 5: a representation lists each schematic handle once and no null handle.
void CDrawingAudit::CleanRepresentationLists()
{
    // Registered once, before any reference's list is stored back.
    EnsureRegApp(app::kVxRepresentacaoEsq, m_database);
    ForEachModelSpaceReference([](const QString&) { return true; }, [&](const OdDbBlockReferencePtr& reference) {
        const OdDbTypedValues items = reference->xData(app::kVxRepresentacaoEsq);
        if (items.empty())
            return;
        // The first item is kept unchecked. Each later item is kept only if its text is a non-null
        // handle not seen before, so [head, "1A", "1A"] becomes [head, "1A"].
        OdDbTypedValues kept{items.front()};
        QSet<QString> seen;
        for (size_t i = 1; i < items.size(); ++i) {
            const QString text = items[i].string();
            if (OdDbHandle(text).isNull() || seen.contains(text))
                continue;
            seen.insert(text);
            kept.push_back(items[i]);
        }
        // Items are only ever dropped, so equal sizes mean nothing was dropped.
        if (kept.size() == items.size())
            return;   // storing the same items back would change nothing
        reference->upgradeOpen();
        reference->setXData(kept);
    });
}

// Step 6: the relations that drawn main objects hold.
void CDrawingAudit::CollectRelationsInUse()
{
    ForEachModelSpaceReference(IsComponentBlockName, [&](const OdDbBlockReferencePtr& reference) {
        // Only main objects count, so a relation held only by a copy never causes a clash.
        if (!reference->hasXData(app::kVx))
            return;
        // An empty relation text is also recorded as in use.
        if (std::unique_ptr<CEAtributo> relation = FindRoleAttribute(*reference, TagRole::Relation))
            m_relationsInUse.insert(relation->text);
    });
}

// Step 7: a virtual object whose relation a drawn object already holds gets
// its default relation in place of the clashing one, so that the next audit
// finds no clash.
void CDrawingAudit::ReplaceClashingVirtualRelations()
{
    OdDbDictionaryPtr virtualObjects = OpenVirtualObjects(OdDb::kForRead);
    if (!virtualObjects)
        return;
    for (const OdDbDictionary::Entry& entry : virtualObjects->entries()) {
        OdDbXrecordPtr object = entry.id.openObjectAs<OdDbXrecord>();
        // Only virtual objects carrying kVxAttVirtual XData are examined.
        if (!object->hasXData(app::kVxAttVirtual))
            continue;
        CEListaAtributos attributes;
        ReadVirtualAttributes(*object, attributes);
        for (int i = 0; i < attributes.Count(); ++i) {
            CEAtributo& record = *attributes.At(i);
            // The relation tag is checked in every language, so a record counts whatever language
            // its tag is in.
            const bool isRelationRecord = std::any_of(std::begin(kTagLanguages), std::end(kTagLanguages),
                [&](TagLanguage language) { return record.tag == TagFor(TagRole::Relation, language); });
            if (!isRelationRecord || !m_relationsInUse.contains(record.text))
                continue;
            const QString oldValue = record.text;
            // The replacement is the object's default relation, and the map is updated to match.
            const QString newValue = DefaultRelation(object->handle());
            record.text = newValue;
            m_relationByHandle.insert(object->handle().ascii(), newValue);
            // The object is upgraded once; later records of the same object find it already
            // writable.
            if (!object->isWriteEnabled())
                object->upgradeOpen();
            WriteVirtualAttributes(*object, attributes);
            // The placeholder takes the old value and the new value is appended after the message.
            PrintText(u'\n' + QString(m_replacedMessage).replace(kPlaceholder, oldValue) + newValue);
        }
    }
}

}  // namespace vx
