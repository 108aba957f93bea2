// vxaudit: the audit and repair of the project drawing's electrical data.
#include "platform/oda/OdDbDatabase.h"
#include "src/audit/DrawingAudit.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"

namespace vxfn {

// The command takes no arguments; any that are passed are released without being read.
int vxaudit()
{
    CFxFunctionServices* services = ActiveFunctionServices();
    if (!services)
        return RTERROR;
    services->releaseChain(services->getArguments());
    OdDbDatabase* database = CurrentDatabase();
    if (!database) {
        services->returnNil();
        return RTERROR;
    }
    try {
        // Repairs written before an exception stay in the drawing, because the exception only
        // changes what the command prints and returns.
        vx::CDrawingAudit(*database).Run();
    } catch (const OdError& error) {
        // Both failure paths print the error text between newlines and return nil with RTERROR.
        PrintText(u'\n' + error.description() + u'\n');
        services->returnNil();
        return RTERROR;
    } catch (const std::exception& error) {
        PrintText(u'\n' + QString::fromLocal8Bit(error.what()) + u'\n');
        services->returnNil();
        return RTERROR;
    }
    services->returnNothing();
    return RTNORM;
}

}  // namespace vxfn
