// vxExplodeBlockLayer: explodes the block references of a layer and names those
// it leaves whole.
#include "platform/oda/OdDbDatabase.h"
#include "src/maintenance/ExplodeBlockLayer.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "src/settings/Messages.h"

namespace {

enum ExplodeMessage { kOnLockedLayer = 285, kNotUniform = 286, kNotPlaceable = 287 };

void printKept(int message, const QStringList& handles)
{
    for (const QString& handle : handles)
        PrintText(QStringLiteral("\n") + UtilMessage(message).replace(QLatin1String("%s"), handle));
}

}  // namespace

namespace vxfn {

// (vxExplodeBlockLayer layer): explodes the block references of model space on
// the layer and names each one left whole, with why. T when at least one
// reference was exploded; nil when none was (or no drawing is open); a drawing
// error is printed and gives nil.
int vxExplodeBlockLayer()
{
    HandlerArguments arguments;
    if (arguments.count() != 1 || !arguments.isType(0, RTSTR))
        return arguments.invalid(QStringLiteral("vxExplodeBlockLayer"));
    CFxFunctionServices* services = arguments.services();
    if (!services)
        return RTERROR;
    bool exploded = false;
    try {
        if (OdDbDatabase* database = CurrentDatabase()) {
            const vx::ExplodeOutcome outcome = vx::ExplodeBlockLayer(*database, arguments.textAt(0));
            printKept(kOnLockedLayer, outcome.onLockedLayer);
            printKept(kNotUniform, outcome.notUniform);
            printKept(kNotPlaceable, outcome.notPlaceable);
            exploded = outcome.exploded > 0;
        }
    } catch (const OdError& error) {
        PrintText(QStringLiteral("\n") + error.description() + QStringLiteral("\n"));
    } catch (const std::exception&) {
        // nil below
    }
    if (exploded)
        services->returnT();
    else
        services->returnNil();
    return RTNORM;
}

}  // namespace vxfn
