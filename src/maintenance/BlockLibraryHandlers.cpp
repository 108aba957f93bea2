// vxlimpabanco: the cleanup of the block library's unused drawings.
#include "platform/win/Dialogs.h"
#include "src/maintenance/BlockLibrary.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "src/module/Log.h"
#include "src/settings/Messages.h"

namespace vxfn {

// (vxlimpabanco): asks, then moves the library's unused block drawings to the
// recycle bin and tells how many went, and what stopped or failed. No value.
int vxlimpabanco()
{
    HandlerArguments arguments;   // takes none; a chain given anyway is released
    try {
        const QString question = UtilMessage(57) + QLatin1Char('\n') + UtilMessage(58);
        if (win::MessageBox(question, QString(), win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES)
            win::MessageBox(vx::CleanupReport(vx::CleanBlockLibrary()), QString(), win::MB_OK);
    } catch (const std::exception& error) {
        WriteLog(QStringLiteral("vxlimpabanco: ") + QString::fromUtf8(error.what()));
    }
    if (CFxFunctionServices* services = arguments.services())
        services->returnNothing();
    return RTNORM;
}

}  // namespace vxfn
