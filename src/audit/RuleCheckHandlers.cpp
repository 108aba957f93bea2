// vxBuild: the rule check of the project drawing.
#include "src/audit/CCVerificador.h"
#include "src/db/DBConnection.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"

#include <memory>

namespace vxfn {

int vxBuild()
{
    // The host takes status 1 from this handler on every path.
    constexpr int kStatus = 1;
    CFxFunctionServices* services = ActiveFunctionServices();
    if (!services)
        return kStatus;
    services->returnNil();
    try {
        // The run reads the catalogue throughout and waits for no one.
        const CDBConnection::ReadSnapshot catalogueReads;
        auto checker = std::make_unique<CCVerificador>();
        if (checker->Run())
            services->returnT();
    } catch (...) {
        // A check that fails (a drawing object of an unexpected class) ends the
        // run; the result stays nil.
    }
    return kStatus;
}

}  // namespace vxfn
