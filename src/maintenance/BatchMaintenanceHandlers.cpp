// vxUpdateDWGVersion, vxAlteraVersaoDwg, vxalterafontes and vxFixBlocks: the
// batch rewrites of a folder of drawings or of the network library tree.
#include "platform/win/Dialogs.h"
#include "platform/win/Folders.h"
#include "platform/win/Process.h"
#include "src/maintenance/BatchMaintenance.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "src/settings/Messages.h"
#include "src/settings/Settings.h"

#include <stdexcept>

namespace {

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// vxAlteraVersaoDwg and vxalterafontes: the network library tree rewritten, then
// the host restarted so that it reads the library anew.
int rewriteLibraryAndRestart(const std::function<void(OdDbDatabase&)>& change)
{
    const HandlerArguments arguments;  // takes none; the chain is released
    const QString folder = GetVariableText(QStringLiteral("*DIRETORIO_REDE*"), QString());
    for (const QString& path : vx::TreeDrawingWalk(folder)) {
        if (vx::SkipReadOnlyDrawing(path))
            continue;
        try {
            vx::RewriteDrawing(path, change);
            PrintText(QStringLiteral("\nSAVE FILE SUCESS!\n"));
        } catch (const std::exception& error) {
            PrintText(QStringLiteral("\n") + errorText(error));
            PrintText(QStringLiteral("\nSAVE FILE ERROR!\n"));
        }
    }
    win::MessageBox(UtilMessage(51), UtilMessage(37), win::MB_OK | win::MB_ICONINFORMATION);
    // When the host cannot be started again this one is left running rather
    // than ended with nothing in its place.
    if (!win::RestartHost(GetLocation()))
        PrintText(QStringLiteral("\nCannot restart the host.\n"));
    if (CFxFunctionServices* services = arguments.services())
        services->returnNothing();
    return RTNORM;
}

}  // namespace

namespace vxfn {

// Rewrites every drawing of a folder the user picks in the current format.
int vxUpdateDWGVersion()
{
    const HandlerArguments arguments;
    const QString folder = win::BrowseForFolder(QStringLiteral("Selecione a pasta: "));
    if (!folder.isEmpty()) {
        for (const QString& path : vx::FlatDrawingWalk(folder)) {
            if (vx::SkipReadOnlyDrawing(path))
                continue;
            // A drawing that cannot be read or written is named and left as it was.
            try {
                vx::RewriteDrawing(path);
                PrintText(QStringLiteral("\n") + win::ToNativePath(path));
            } catch (const std::exception& error) {
                PrintText(QStringLiteral("\n") + errorText(error));
            }
        }
        PrintText(QStringLiteral("\n\n"));
    }
    if (CFxFunctionServices* services = arguments.services())
        services->returnNothing();
    return RTNORM;
}

int vxAlteraVersaoDwg() { return rewriteLibraryAndRestart({}); }

int vxalterafontes() { return rewriteLibraryAndRestart(vx::SetArialFonts); }

// Zooms, purges, audits and rewrites every drawing of the network library tree;
// the first failure ends the batch.
int vxFixBlocks()
{
    const HandlerArguments arguments;
    int message = 233;
    try {
        for (const QString& path : vx::ListingDrawingWalk(GetNetworkVX())) {
            if (vx::SkipReadOnlyDrawing(path))
                continue;
            PrintText(QStringLiteral("\n") + win::ToNativePath(path) + QStringLiteral("\n"));
            vx::FixDrawingBlocks(path);
        }
    } catch (const std::exception& error) {
        PrintText(errorText(error));
        message = 234;
    }
    PrintText(QStringLiteral("\n") + UtilMessage(message) + QStringLiteral("\n"));
    if (CFxFunctionServices* services = arguments.services())
        services->returnNothing();
    return RTNORM;
}

}  // namespace vxfn
