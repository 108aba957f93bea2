// carregaMenu and KYAbout: the two callable functions that belong to the module itself.
#include "src/module/Handlers.h"

namespace vxfn {

// Kept for the add-in's scripts, which still call it: sets no result.
int carregaMenu()
{
    return 0;
}

// Sets no result.
int KYAbout()
{
    return 1;
}

}  // namespace vxfn
