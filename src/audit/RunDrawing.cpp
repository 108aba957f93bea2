#include "src/audit/RunDrawing.h"

#include "platform/oda/OdDbPolyline.h"
#include "src/model/DrawingAccess.h"
#include "src/model/DrawingNames.h"

namespace {

template <class Item, class Visit>
void visitGathered(const std::vector<Item>& items, const std::exception_ptr& failure, Visit visit)
{
    for (const Item& item : items)
        visit(item);
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace

void RunDrawing::gather(OdDbDatabase& database)
{
    m_blockReferences = {&database, {}, {}};
    m_wires = {&database, {}, {}};
    try {
        vx::ForEachModelSpaceEntity(database, [&](const OdDbEntityPtr& entity) {
            if (entity.cast<OdDbBlockReference>()) {
                m_blockReferences.items.push_back(entity->objectId());
                return;
            }
            if (!entity.cast<OdDbPolyline>())
                return;
            const OdDbTypedValues items = entity->xData(vx::app::kVxWire);
            const std::optional<QString> identityText = vx::XDataString(items, 1);
            if (!identityText || !vx::XDataString(items, 2))
                return;
            QString name = vx::XDataString(items, 3).value_or(QString());
            if (std::optional<std::pair<QString, QString>> pieces = vx::SplitInTwo(name))
                name = std::move(pieces->second);
            m_wires.items.push_back({vx::SplitIdentity(*identityText), name});
        });
    } catch (...) {
        m_blockReferences.failure = m_wires.failure = std::current_exception();
    }
}

void RunDrawing::forEachModelSpaceBlockReference(OdDbDatabase& database,
                                                 const std::function<void(const OdDbBlockReferencePtr&)>& visit)
{
    if (m_blockReferences.database != &database)
        gather(database);
    visitGathered(m_blockReferences.items, m_blockReferences.failure,
                  [&](const OdDbObjectId& id) { visit(id.openObjectAs<OdDbBlockReference>()); });
}

void RunDrawing::forEachWire(OdDbDatabase& database, const std::function<void(const Wire&)>& visit)
{
    if (m_wires.database != &database)
        gather(database);
    visitGathered(m_wires.items, m_wires.failure, visit);
}
