// Handlers whose work has not landed yet: each answers that it is not available.
#include "platform/host/FxFunctionServices.h"
#include "platform/host/FxSystemServices.h"
#include "src/module/Handlers.h"

namespace {

int notAvailable(const char16_t* name)
{
    if (CFxDocument* document = ACTIVE_DOCUMENT()) {
        CFxFunctionServices* services = document->functionServices();
        services->releaseChain(services->getArguments());
        services->print(u"*Error*: %s is not available in this build\n", name);
        services->returnNil();
    }
    return RTERROR;
}

}  // namespace

namespace vxfn {


}  // namespace vxfn
