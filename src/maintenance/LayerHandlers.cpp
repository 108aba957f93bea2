// vxchamalayer: makes a layer visible, editable and current.
#include "platform/oda/OdDbDatabase.h"
#include "src/maintenance/LayerCommands.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"

namespace vxfn {

// (vxchamalayer name): makes the layer visible, editable and current; always nil.
int vxchamalayer()
{
    QString name;
    const bool hasName = GetStringArg(name);
    try {
        if (OdDbDatabase* database = CurrentDatabase(); database && hasName)
            vx::MakeLayerUsable(*database, name);
    } catch (const std::exception&) {
        // The result is nil whatever happened.
    }
    if (CFxFunctionServices* services = ActiveFunctionServices())
        services->returnNil();
    return RTNORM;
}

}  // namespace vxfn
