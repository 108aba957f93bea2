/*
 * Reads block references and attributes from the drawing and measures entity extents in the XY
 * plane. EntityExtents measures ordinary entities by their geometric extents and block references
 * through their definitions. DefinitionBoxes caches, per definition, the boxes of its entities,
 * measuring nested definitions innermost first, and each box is mapped by the reference's
 * placement. Attribute lookups walk a reference's attributes once for a list of tags in priority
 * order; smaller helpers register extended-data applications, index extended-data items and walk
 * model space or a definition's references.
 */
#include "src/model/DrawingAccess.h"

#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbObjectWalk.h"
#include "platform/oda/OdDbRegAppTableRecord.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdNameCompare.h"

#include <span>

namespace vx {
namespace {

QString promptOf(const OdDbBlockTableRecord& definition, const QString& tag)
{
    // The first attribute definition whose tag matches by odNamesEqual supplies the prompt; with
    // no match the prompt is empty.
    for (const OdDbObjectId& id : definition.attributeDefinitionIds()) {
        OdDbAttributeDefinitionPtr attributeDefinition = id.openObjectAs<OdDbAttributeDefinition>();
        if (odNamesEqual(attributeDefinition->tag(), tag))
            return attributeDefinition->prompt();
    }
    return QString();
}

class BoxBuilder {
public:
    void add(double x, double y)
    {
        // The first point seeds the box, which stays empty until a point is added, so callers can
        // tell when nothing was measured.
        if (!m_box) {
            m_box = EntityBox{x, x, y, y};
            return;
        }
        m_box->maxX = std::max(m_box->maxX, x);
        m_box->minX = std::min(m_box->minX, x);
        m_box->maxY = std::max(m_box->maxY, y);
        m_box->minY = std::min(m_box->minY, y);
    }
    void add(const OdGePoint3d& point) { add(point.x, point.y); }
    // The four corners of a box placed by a block reference.
    void addPlaced(const EntityBox& box, const OdGePlacement& placement)
    {
        // All four corners are mapped because a rotation moves the extremes: a unit box turned 45
        // degrees spans about 1.414 in x.
        for (double x : {box.minX, box.maxX}) {
            for (double y : {box.minY, box.maxY})
                add(placement.apply({x, y, 0}));
        }
    }
    const std::optional<EntityBox>& box() const { return m_box; }

private:
    std::optional<EntityBox> m_box;
};

std::vector<EntityBox> measureDefinition(const OdDbBlockTableRecord& definition, DefinitionBoxes* definitionBoxes)
{
    std::vector<EntityBox> boxes;
    for (const OdDbObjectId& id : definition.entityIds()) {
        OdDbEntityPtr entity = id.openObjectAs<OdDbEntity>();
        // Attribute definitions are templates: references show attributes instead.
        if (entity.cast<OdDbAttributeDefinition>())
            continue;
        // Nested references are measured through the same cache, without their attributes.
        if (std::optional<EntityBox> box = EntityExtents(*entity, false, definitionBoxes))
            boxes.push_back(*box);
    }
    return boxes;
}

std::optional<EntityBox> blockReferenceExtents(const OdDbBlockReference& reference, bool includeAttributes,
                                               DefinitionBoxes* definitionBoxes)
{
    BoxBuilder builder;
    const OdGePlacement placement = reference.placement();
    OdDbBlockTableRecordPtr definition = reference.blockTableRecord().openObjectAs<OdDbBlockTableRecord>();
    const auto place = [&](const std::vector<EntityBox>& boxes) {
        for (const EntityBox& box : boxes)
            builder.addPlaced(box, placement);
    };
    // A caller's cache is reused; otherwise a local cache lasts only for this reference.
    if (definitionBoxes) {
        place(definitionBoxes->of(*definition));
    } else {
        DefinitionBoxes boxes;
        place(boxes.of(*definition));
    }
    if (includeAttributes) {
        for (const OdDbObjectId& id : reference.attributeIds()) {
            // Attribute boxes are added as measured, not through the placement, and only their min
            // and max corners.
            if (std::optional<EntityBox> box = EntityExtents(*id.openObjectAs<OdDbEntity>(), false)) {
                builder.add(box->minX, box->minY);
                builder.add(box->maxX, box->maxY);
            }
        }
    }
    return builder.box();
}

// One walk over the reference's attributes for the first attribute tagged tags[0]
// ignoring case; failing that the first tagged tags[1], and so on. A walk that
// fails part-way gives what it found before the failure; null when none matches.
std::unique_ptr<CEAtributo> findAttributeOfTags(std::span<const QString> tags, const OdDbBlockReference& reference,
                                                bool withPrompt)
{
    try {
        // The definition is needed only for the prompt and is opened only then.
        OdDbBlockTableRecordPtr definition;
        if (withPrompt) {
            definition = reference.blockTableRecord().tryOpenObjectAs<OdDbBlockTableRecord>();
            if (!definition)
                return nullptr;
        }
        OdDbAttributePtr best;
        // tags.size() means nothing found yet. Each attribute is tested only against tags better
        // than the current best: with tags {A, B} and attributes B1, A1, A2, B1 is taken, then A1
        // replaces it, and A2 is never tested.
        size_t bestTag = tags.size();
        try {
            reference.forEachAttributeId([&](const OdDbObjectId& id) {
                // Once tags[0] has been found, nothing better is possible, so later attributes are
                // not opened.
                if (bestTag == 0)
                    return;
                OdDbAttributePtr attribute = id.openObjectAs<OdDbAttribute>();
                for (size_t tag = 0; tag < bestTag; ++tag) {
                    if (odNamesEqual(attribute->tag(), tags[tag])) {
                        best = std::move(attribute);
                        bestTag = tag;
                        break;
                    }
                }
            });
        } catch (...) {
        }
        // The inner catch keeps whatever was found before a failure; only no match at all gives
        // null.
        if (!best)
            return nullptr;
        auto record = std::make_unique<CEAtributo>();
        // The asked-for spelling is stored, while the prompt below is looked up by the tag as
        // stored.
        record->tag = tags[bestTag];
        if (withPrompt)
            record->prompt = promptOf(*definition, best->tag());
        record->text = best->textString().trimmed();
        record->id = best->objectId();
        record->flag = best->isInvisible();
        return record;
    } catch (...) {
        // Failures while opening the definition or building the record also give null.
        return nullptr;
    }
}

}  // namespace

const std::vector<EntityBox>& DefinitionBoxes::of(const OdDbBlockTableRecord& definition)
{
    // The static empty vector gives a lasting reference for cycles and for definitions the walk
    // never reached.
    static const std::vector<EntityBox> none;
    if (const auto found = m_boxes.find(definition.objectId()); found != m_boxes.end())
        return found->second;
    // While definitions are measured, innermost first, the only one asked for and not
    // measured yet is one whose measuring is pending: a reference closing a cycle.
    if (m_measuring)
        return none;
    m_measuring = true;
    try {
        // Nested definitions are measured before the ones that contain them, so measureDefinition
        // finds them in m_boxes already.
        m_nesting.visitInnermostFirst(definition.objectId(), [this](const OdDbBlockTableRecord& block) {
            m_boxes.emplace(block.objectId(), measureDefinition(block, this));
        });
    } catch (...) {
        // The flag is cleared before rethrowing, so later calls can still measure.
        m_measuring = false;
        throw;
    }
    m_measuring = false;
    const auto measured = m_boxes.find(definition.objectId());
    return measured == m_boxes.end() ? none : measured->second;
}

std::unique_ptr<CEAtributo> FindAttribute(const QString& tag, const OdDbBlockReference& reference, bool withPrompt)
{
    // A span of one tag.
    return findAttributeOfTags(std::span(&tag, 1), reference, withPrompt);
}

std::unique_ptr<CEAtributo> FindRoleAttribute(const OdDbBlockReference& reference, TagRole role)
{
    return findAttributeOfTags(TagsFor(role), reference, false);
}

void EnsureRegApp(const QString& name, OdDbDatabase& database)
{
    OdDbRegAppTablePtr table = database.getRegAppTableId().openObjectAs<OdDbRegAppTable>();
    // An existing name is left as it is; the table is upgraded to write only when a record is
    // added.
    if (table->has(name))
        return;
    table->upgradeOpen();
    OdDbRegAppTableRecordPtr record = OdDbRegAppTableRecord::createObject();
    record->setName(name);
    table->add(record);
}

const OdDbTypedValue* XDataItem(std::span<const OdDbTypedValue> items, int k)
{
    // A negative index or one past the end gives null.
    if (k < 0 || static_cast<size_t>(k) >= items.size())
        return nullptr;
    return &items[static_cast<size_t>(k)];
}

std::optional<QString> XDataString(std::span<const OdDbTypedValue> items, int k)
{
    const OdDbTypedValue* item = XDataItem(items, k);
    // An item of another code also gives nothing.
    if (!item || item->code() != kXDataStringCode)
        return std::nullopt;
    return item->string();
}

std::optional<EntityBox> EntityExtents(const OdDbEntity& entity, bool includeAttributes, DefinitionBoxes* definitionBoxes)
{
    // A reference is measured here: its definitions' boxes are kept for the walk, and
    // its attributes count when asked for.
    if (auto* reference = dynamic_cast<const OdDbBlockReference*>(&entity))
        return blockReferenceExtents(*reference, includeAttributes, definitionBoxes);
    OdGeExtents3d extents;
    BoxBuilder builder;
    // Entities without valid extents give an empty box.
    if (entity.getGeomExtents(extents) && extents.isValidExtents()) {
        builder.add(extents.minPoint);
        builder.add(extents.maxPoint);
    }
    return builder.box();
}

QString BlockDefinitionName(const OdDbBlockReference& reference)
{
    return reference.blockTableRecord().openObjectAs<OdDbBlockTableRecord>()->getName();
}

bool IsInModelSpace(const OdDbEntity& entity)
{
    const OdDbDatabase* database = entity.database();
    // Entities with no database are false; only entities owned directly by model space count, not
    // those inside block definitions.
    return database && entity.ownerId() == database->getModelSpaceId();
}

void ForEachBlockReference(const OdDbBlockTableRecord& definition,
                           const std::function<void(const OdDbBlockReferencePtr&)>& visit)
{
    const OdDbObjectIdArray ids = definition.getBlockReferenceIds(true);
    for (const OdDbObjectId& id : OdDbObjectWalk(ids))
        visit(id.openObjectAs<OdDbBlockReference>());
}

void ForEachModelSpaceEntity(OdDbDatabase& database, const std::function<void(const OdDbEntityPtr&)>& visit)
{
    OdDbBlockTableRecordPtr modelSpace = database.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    const OdDbObjectIdArray ids = modelSpace->entityIds();
    for (const OdDbObjectId& id : OdDbObjectWalk(ids))
        visit(id.openObjectAs<OdDbEntity>());
}

}  // namespace vx
