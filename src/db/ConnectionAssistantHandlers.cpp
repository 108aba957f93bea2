// vxAssistenteConexao and vxEditarConexao: the connection assistant, from the
// LocalDB bootstrap or straight to the connection dialog.
#include "platform/host/FxMainWindow.h"
#include "platform/win/Dialogs.h"
#include "src/db/ConnectionAssistant.h"
#include "src/db/DBConnection.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "src/module/Log.h"
#include "src/settings/Messages.h"

namespace {

// Tells the host's main window whether the project database now answers.
void notifyConnection(bool working)
{
    if (CFxMainWindow* window = GetFxMainWindow()) {
        if (working)
            window->DatabaseConnectionSet();
        else
            window->DatabaseConnectionFailed();
    }
}

}  // namespace

namespace vxfn {

int vxAssistenteConexao()
{
    HandlerArguments arguments;   // takes none; a chain given anyway is released
    try {
        FxModuleWork work;
        if (!BootstrapLocalDb())
            win::MessageBox(UtilMessage(65), UtilMessage(14), win::MB_OK);
        CDBConnection::Instance().Close();
        CDBConnection::Instance().Connect();
        notifyConnection(RunConnectionDialog(false));
    } catch (const std::exception& error) {
        WriteLog(QStringLiteral("vxAssistenteConexao: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        WriteLog(QStringLiteral("vxAssistenteConexao failed"));
    }
    if (CFxFunctionServices* services = arguments.services())
        services->returnNothing();
    return 1;
}

int vxEditarConexao()
{
    HandlerArguments arguments;
    try {
        FxModuleWork work;
        const bool working = RunConnectionDialog(true);
        notifyConnection(working);
        if (working)
            win::MessageBox(UtilMessage(22), UtilMessage(14), win::MB_OK);
    } catch (const std::exception& error) {
        WriteLog(QStringLiteral("vxEditarConexao: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        WriteLog(QStringLiteral("vxEditarConexao failed"));
    }
    if (CFxFunctionServices* services = arguments.services())
        services->returnNothing();
    return 1;
}

}  // namespace vxfn
