// listaExportacao: the entities of model space grouped by layer, for the add-in's
// export code. Page blocks are left out.
#include "platform/oda/OdDbAdsName.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdError.h"
#include "src/model/DrawingAccess.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "src/module/HostText.h"

#include <QHash>
#include <deque>
#include <exception>
#include <vector>

namespace vxfn {

namespace {

constexpr int kExportListStatus = 1;   // the status the add-in's code expects of this call

const QString kPageBlockMark = QStringLiteral("PAGINA");

// One sub-list of the result: the layer name followed by the ids of that layer's entities.
struct LayerGroup {
    QString layer;
    std::deque<OdDbObjectId> entities;   // latest first
};

bool isPageBlock(const OdDbEntity& entity)
{
    const auto* reference = dynamic_cast<const OdDbBlockReference*>(&entity);
    return reference && vx::BlockDefinitionName(*reference).contains(kPageBlockMark, Qt::CaseSensitive);
}

// Layers in the order their first entity appears, each listing its entities in
// reverse model-space order.
std::vector<LayerGroup> groupByLayer(OdDbDatabase& database)
{
    std::vector<LayerGroup> groups;
    // Maps a layer name to its position in groups, so each layer gets exactly one group however
    // its entities interleave with other layers'.
    QHash<QString, size_t> groupOfLayer;
    vx::ForEachModelSpaceEntity(database, [&](const OdDbEntityPtr& entity) {
        if (isPageBlock(*entity))
            return;
        const QString layer = entity->layer();
        auto found = groupOfLayer.find(layer);
        if (found == groupOfLayer.end()) {
            found = groupOfLayer.insert(layer, groups.size());
            groups.push_back({layer, {}});
        }
        // Prepending reverses the order: entities A and C on layer 0 with B on layer W between
        // them give groups 0 (C A) and W (B).
        groups[found.value()].entities.push_front(entity->objectId());
    });
    return groups;
}

// Owns a resbuf chain built by appending and releases the whole chain on destruction, so the nodes
// are freed also when an OdError leaves the loop with the list half built.
class Chain {
public:
    ~Chain() { acutRelRb(m_head); }
    const resbuf* head() const { return m_head; }
    resbuf* append(int16_t type)
    {
        resbuf* node = acutNewRb(type);
        (m_tail ? m_tail->next : m_head) = node;
        m_tail = node;
        return node;
    }

private:
    resbuf* m_head = nullptr;
    resbuf* m_tail = nullptr;
};

}  // namespace

int listaExportacao()
{
    const HandlerArguments arguments;
    CFxFunctionServices* services = arguments.services();
    OdDbDatabase* database = CurrentDatabase();
    if (!services)
        return RTERROR;
    try {
        Chain chain;
        if (database) {
            // Each group is written as a nested list (layer entity-name ...), the groups in the
            // order groupByLayer gives them.
            for (const LayerGroup& group : groupByLayer(*database)) {
                chain.append(RTLB);
                chain.append(RTSTR)->resval.rstring = acutNewString(HostText(group.layer));
                for (const OdDbObjectId& id : group.entities)
                    odGetAdsName(chain.append(RTENAME)->resval.rlname, id);
                chain.append(RTLE);
            }
        }
        // With no database, or with no entity outside page blocks, the chain stays empty and the
        // result is nil.
        if (chain.head())
            services->returnList(chain.head());
        else
            services->returnNil();
    } catch (const OdError& error) {
        PrintText(QStringLiteral("\n") + error.description() + QStringLiteral("\n"));
        services->returnNil();
    }
    // Returned after a list and after nil alike; only missing services give RTERROR.
    return kExportListStatus;
}

}  // namespace vxfn
