/*
 * Gathers model-space block references, wires and terminals once per database and replays them to
 * each rule. The first walk for a database fills its Gathered list, later walks for the same
 * database reuse that list, and a different database starts a new gather. gather fills references
 * and wires in a single pass, so asking for either fills both, while terminals have their own
 * walk. A failure during a walk is stored and rethrown after the gathered items have been visited,
 * on every replay.
 */
#include "src/audit/RunDrawing.h"

#include "platform/oda/OdDbObjectWalk.h"
#include "platform/oda/OdDbPolyline.h"
#include "src/audit/RuleDrawing.h"
#include "src/model/DrawingAccess.h"
#include "src/model/DrawingNames.h"

#include <QHash>

QString Wire::name() const
{
    // When item 3 splits in two, its second piece is the name; otherwise the whole item is
    // returned.
    if (std::optional<std::pair<QString, QString>> pieces = vx::SplitInTwo(nameItem))
        return std::move(pieces->second);
    return nameItem;
}

void RunDrawing::gather(OdDbDatabase& database)
{
    // Resetting both lists first ties them to this database, so a gather that failed is not
    // repeated on the next call.
    m_blockReferences = {&database, {}, {}};
    m_wires = {&database, {}, {}};
    // Wires of one catalogue entry share its split identity.
    QHash<QString, vx::CatalogueIdentity> identities;
    try {
        vx::ForEachModelSpaceEntity(database, [&](const OdDbEntityPtr& entity) {
            // Block references are kept only as ids and are reopened at each visit.
            if (entity.cast<OdDbBlockReference>()) {
                m_blockReferences.items.push_back(entity->objectId());
                return;
            }
            // Only lightweight polylines can be wires; every other entity is skipped.
            if (!entity.cast<OdDbPolyline>())
                return;
            const std::span<const OdDbTypedValue> items = entity->xDataItems(vx::app::kVxWire);
            const std::optional<QString> identityText = vx::XDataString(items, 1);
            // A polyline counts as a wire only when items 1 and 2 read as text. Item 3 is optional
            // and becomes empty text when it is absent.
            if (!identityText || !vx::XDataString(items, 2))
                return;
            // SplitIdentity runs once for each distinct identity text, so a hundred wires of one
            // catalogue entry share a single split.
            auto identity = identities.constFind(*identityText);
            if (identity == identities.constEnd())
                identity = identities.insert(*identityText, vx::SplitIdentity(*identityText));
            m_wires.items.push_back({entity->objectId(), *identity, vx::XDataString(items, 3).value_or(QString())});
        });
    } catch (...) {
        // Both lists keep what was gathered before the throw and share the one stored exception.
        m_blockReferences.failure = m_wires.failure = std::current_exception();
    }
}

void RunDrawing::forEachModelSpaceBlockReference(OdDbDatabase& database,
                                                 const std::function<void(const OdDbBlockReferencePtr&)>& visit)
{
    if (m_blockReferences.database != &database)
        gather(database);
    // Every gathered reference is visited before any stored failure is rethrown.
    for (const OdDbObjectId& id : OdDbObjectWalk(m_blockReferences.items))
        visit(id.openObjectAs<OdDbBlockReference>());
    m_blockReferences.rethrowFailure();
}

size_t RunDrawing::modelSpaceBlockReferenceCount(OdDbDatabase& database)
{
    if (m_blockReferences.database != &database)
        gather(database);
    // After a failed gather this counts only the part gathered before the failure, and no
    // exception is raised here.
    return m_blockReferences.items.size();
}

void RunDrawing::forEachWire(OdDbDatabase& database, const std::function<void(const Wire&)>& visit)
{
    if (m_wires.database != &database)
        gather(database);
    m_wires.visitAll(visit);
}

void RunDrawing::gatherTerminals(OdDbDatabase& database)
{
    // Terminals have their own walk, so a run whose rules never read terminals never walks the
    // terminal definitions.
    m_terminals = {&database, {}, {}};
    try {
        ForEachModelSpaceReference(
            database, [](const QString& name) { return vx::HasBlockPrefix(name, vx::block::kTerminalDefinition); },
            [&](const OdDbBlockReferencePtr& reference) {
                // number stays nullopt only when there is no Number attribute; an attribute with
                // empty text gives an empty string instead.
                Terminal terminal{reference->objectId(), std::nullopt, false, HasElectricalMarks(*reference)};
                if (const auto number = vx::FindRoleAttribute(*reference, vx::TagRole::Number))
                    terminal.number = number->text;
                terminal.hasStrip = vx::FindRoleAttribute(*reference, vx::TagRole::Strip) != nullptr;
                m_terminals.items.push_back(std::move(terminal));
            });
    } catch (...) {
        m_terminals.failure = std::current_exception();
    }
}

void RunDrawing::forEachTerminal(OdDbDatabase& database, const std::function<void(const Terminal&)>& visit)
{
    if (m_terminals.database != &database)
        gatherTerminals(database);
    m_terminals.visitAll(visit);
}
