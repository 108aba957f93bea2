// AlteraIdioma: switches the interface language of the host and
// of the product, and the language of the symbol library.
#include "platform/win/Dialogs.h"
#include "src/db/Catalogue.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "src/module/HostText.h"
#include "src/module/Log.h"
#include "src/settings/DlgSelIdioma.h"
#include "src/settings/Messages.h"

namespace vxfn {

int AlteraIdioma()
{
    HandlerArguments arguments;   // takes none; a chain given anyway is released
    try {
        CDlgSelIdioma dialog(Languages());
        if (win::ExecDialog(dialog) == QDialog::Accepted) {
            win::MessageBox(UtilMessage(38), UtilMessage(37), win::MB_OK);
            if (dialog.HostLanguageCode() != -1) {
                if (CFxFunctionServices* services = arguments.services()) {
                    const QString code = QString::number(dialog.HostLanguageCode());
                    services->runCommand(RTSTR, u"_LANGUAGE", RTSTR, HostText(code), 0);
                }
                InvokeFunctionVoid(QStringLiteral("CarregarIdiomaInterface"));
            }
        }
    } catch (const std::exception& error) {
        WriteLog(QStringLiteral("AlteraIdioma: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        WriteLog(QStringLiteral("AlteraIdioma failed"));
    }
    if (CFxFunctionServices* services = arguments.services())
        services->returnNothing();
    return 1;
}

}  // namespace vxfn
