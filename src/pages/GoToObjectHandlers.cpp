// (vxirparahandle "handle"): shows the page of the object with that handle,
// zooms onto the object and selects it.
#include "platform/oda/OdDbDatabase.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "src/pages/GoToObject.h"

namespace vxfn {

int vxirparahandle()
{
    QString handle;
    if (GetStringArg(handle)) {
        try {
            if (OdDbDatabase* database = CurrentDatabase())
                vx::GoToObject(*database, database->getOdDbObjectId(OdDbHandle(handle)), 1.0);
        } catch (const OdError& error) {
            // A drawing error ends the operation; layers already changed stay changed.
            PrintText(QStringLiteral("\n") + error.description() + QStringLiteral("\n"));
        }
    }
    if (CFxFunctionServices* services = ActiveFunctionServices())
        services->returnNothing();
    return RTNORM;
}

}  // namespace vxfn
