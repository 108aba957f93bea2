// Wire rules: wires missing from the catalogue, and wires that the catalogue
// keeps out of the wire list. Wires are model-space lightweight polylines with
// RUR_VX_WIRE XData: identity, a text, and a text whose second piece names the wire.
#include "src/audit/RuleDrawing.h"
#include "src/audit/RunContext.h"
#include "src/audit/Rules.h"
#include "src/model/CatalogueIdentity.h"
#include "src/model/DrawingAccess.h"
#include "src/model/DrawingNames.h"

#include "platform/oda/OdDbPolyline.h"

namespace {

struct Wire {
    vx::CatalogueIdentity identity;
    QString name;
};

// Wires whose first two items are texts.
void forEachWire(const std::function<void(const Wire&)>& visit)
{
    OdDbDatabase* database = RuleDatabase();
    if (!database)
        return;
    vx::ForEachModelSpaceEntity(*database, [&](const OdDbEntityPtr& entity) {
        if (!entity.cast<OdDbPolyline>())
            return;
        const OdDbTypedValues items = entity->xData(vx::app::kVxWire);
        const std::optional<QString> identityText = vx::XDataString(items, 1);
        if (!identityText || !vx::XDataString(items, 2))
            return;
        QString name = vx::XDataString(items, 3).value_or(QString());
        const QStringList pieces = name.split(vx::kKeySeparator, Qt::SkipEmptyParts);
        if (pieces.size() == 2)
            name = pieces[1];
        visit({vx::SplitIdentity(*identityText), name});
    });
}

}  // namespace

void CCRegraDBWireNotFound::Check()
{
    forEachWire([&](const Wire& wire) {
        if (!context().wireExists(wire.identity.key, wire.identity.standard))
            ReportValue(definition().message, Severity(), wire.name);
    });
}

void CCRegraNImpFioLst::Check()
{
    forEachWire([&](const Wire& wire) {
        const QString& key = wire.identity.key;
        const QString& standard = wire.identity.standard;
        if (m_exclusions.isNewExclusion(wire.identity, [&] { return context().wireListFlag(key, standard); }))
            ReportValue(definition().message, Severity(), context().wireListText(key, standard));
    });
}
