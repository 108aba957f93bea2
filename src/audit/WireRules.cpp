// Wire rules: wires missing from the catalogue, and wires that the catalogue
// keeps out of the wire list. Wires are model-space lightweight polylines with
// RUR_VX_WIRE XData: identity, a text, and a text whose second piece names the wire
// (gathered once per run by RunDrawing).
#include "src/audit/RuleDrawing.h"
#include "src/audit/RunContext.h"
#include "src/audit/Rules.h"

namespace {

void forEachWire(RunContext& context, const std::function<void(const Wire&)>& visit)
{
    if (OdDbDatabase* database = RuleDatabase())
        context.drawing().forEachWire(*database, visit);
}

}  // namespace

void CCRegraDBWireNotFound::Check()
{
    forEachWire(context(), [&](const Wire& wire) {
        if (!context().wireExists(wire.identity.key, wire.identity.standard))
            ReportValue(definition().message, Severity(), wire.name(), TargetOf(wire.id));
    });
}

void CCRegraNImpFioLst::Check()
{
    forEachWire(context(), [&](const Wire& wire) {
        const QString& key = wire.identity.key;
        const QString& standard = wire.identity.standard;
        if (m_exclusions.isNewExclusion(wire.identity, [&] { return context().wireListFlag(key, standard); }))
            ReportValue(definition().message, Severity(), context().wireListText(key, standard), TargetOf(wire.id));
    });
}
