// vxEntdel, apagaPontos, separa and vxGetModularizacao: the small entity and
// text utilities of the add-in's scripts.
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdError.h"
#include "src/maintenance/EntityUtilities.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"

namespace vxfn {

// These four answer with the statuses the add-in's code has always received
// from them (1 and 0), not with RTNORM.

int vxEntdel()
{
    QString handleText;
    // Without a string argument nothing is erased, but the call still returns nothing and status
    // 1.
    const bool hasHandle = GetStringArg(handleText);
    if (hasHandle) {
        OdDbDatabase* database = CurrentDatabase();
        // Only NotAnEntity is reported; a handle naming no object passes silently.
        if (database && vx::EraseEntityByHandle(*database, handleText) == vx::EraseOutcome::NotAnEntity)
            PrintText(QStringLiteral("\nvxEntdel: %1 is not an entity of a drawing space or block; nothing erased.\n")
                          .arg(handleText));
    }
    if (CFxFunctionServices* services = ActiveFunctionServices())
        services->returnNothing();
    return 1;
}

int apagaPontos()
{
    CFxFunctionServices* services = ActiveFunctionServices();
    // Any arguments given are released unread; the function takes none.
    if (services)
        services->releaseChain(services->getArguments());
    if (OdDbDatabase* database = CurrentDatabase()) {
        try {
            vx::EraseExtraMarkerPoints(*database);
        } catch (const OdError& error) {
            PrintText(error.description() + u'\n');
        } catch (const std::exception& error) {
            PrintText(QString::fromLocal8Bit(error.what()) + u'\n');
        }
    }
    if (services)
        services->returnNothing();
    return 0;
}

int separa()
{
    QString text;
    QString separators;
    // Missing or non-string arguments give nil rather than an error, with the usual status 1.
    if (!GetTwoStringArgs(text, separators)) {
        if (CFxFunctionServices* services = ActiveFunctionServices())
            services->returnNil();
        return 1;
    }
    // Each non-empty piece becomes one string of the returned list.
    ReturnStringList(vx::SplitAtAnyOf(text, separators));
    return 1;
}

int vxGetModularizacao()
{
    if (CFxFunctionServices* services = ActiveFunctionServices()) {
        // Arguments are released unread, and the answer is always T.
        services->releaseChain(services->getArguments());
        services->returnT();
    }
    return 1;
}

}  // namespace vxfn
