// vxBlockFixer: the block fixer dialog, then the repair of the drawings it names.
#include "platform/win/Dialogs.h"
#include "src/maintenance/BlockFixer.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"

namespace vxfn {

int vxBlockFixer()
{
    const HandlerArguments arguments;
    CDlgBlockFixer dialog;
    if (win::ExecDialog(dialog) == QDialog::Accepted)
        vx::RunBlockFixer(dialog.job());
    if (CFxFunctionServices* services = arguments.services())
        services->returnNothing();
    return RTNORM;
}

}  // namespace vxfn
