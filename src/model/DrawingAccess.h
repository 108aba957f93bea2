#pragma once
// The drawing operations through which the rules and commands read electrical
// objects: attributes by tag, XData items, registered applications, extents and
// the walks over block references and model space.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/oda/OdDbBlockNesting.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbTypedValue.h"
#include "src/model/CEAtributo.h"
#include "src/model/TagVocabulary.h"

namespace vx {

inline constexpr int kXDataStringCode = 1000;

// The first attribute of the reference whose tag equals tag ignoring case, as a
// record carrying the requested tag; with withPrompt, the prompt of the block's
// attribute definition of that tag. Null when none matches or the walk fails.
std::unique_ptr<CEAtributo> FindAttribute(const QString& tag, const OdDbBlockReference& reference, bool withPrompt);
// The attribute of the role under its Portuguese tag; failing that its English,
// then its Spanish tag (as FindAttribute, in one walk, without prompt).
std::unique_ptr<CEAtributo> FindRoleAttribute(const OdDbBlockReference& reference, TagRole role);

// Adds the registered application to the drawing unless it is there already.
void EnsureRegApp(const QString& name, OdDbDatabase& database);

// The item k steps after the application item of one application's XData (as
// OdDbObject::xData(app) or xDataItems(app) gives it); null when the chain is shorter.
const OdDbTypedValue* XDataItem(std::span<const OdDbTypedValue> items, int k);
// The text of that item when it is a string (group code 1000), else nothing.
std::optional<QString> XDataString(std::span<const OdDbTypedValue> items, int k);

struct EntityBox {
    double maxX = 0, minX = 0, maxY = 0, minY = 0;
};

// The boxes of the entities of block definitions (attribute definitions left
// out), in each block's own units, measured once per definition: a walk that
// measures many references of the same few blocks keeps one for its duration.
// Each definition is measured once, after the definitions it places; a reference
// that leads back into a definition being measured (a cycle) adds nothing.
class DefinitionBoxes {
public:
    const std::vector<EntityBox>& of(const OdDbBlockTableRecord& definition);

private:
    std::unordered_map<OdDbObjectId, std::vector<EntityBox>> m_boxes;
    OdDbBlockNesting m_nesting;
    bool m_measuring = false;
};

// The entity's box in drawing units; nothing when it has no extents. Circles,
// ellipses, polylines, texts and block references are measured from their own
// geometry; other kinds take the database's extents. includeAttributes adds the
// attributes of a block reference to its block's entities. With definitionBoxes,
// the entities of block definitions are measured once and kept there.
std::optional<EntityBox> EntityExtents(const OdDbEntity& entity, bool includeAttributes,
                                       DefinitionBoxes* definitionBoxes = nullptr);

QString BlockDefinitionName(const OdDbBlockReference& reference);
bool IsInModelSpace(const OdDbEntity& entity);

// Opens, for reading, each direct reference of the block as a block reference
// (an object of another class ends the walk with the wrong-class error).
void ForEachBlockReference(const OdDbBlockTableRecord& definition,
                           const std::function<void(const OdDbBlockReferencePtr&)>& visit);
// Visits the entities of model space in drawing order, erased ones skipped.
void ForEachModelSpaceEntity(OdDbDatabase& database, const std::function<void(const OdDbEntityPtr&)>& visit);

}  // namespace vx
