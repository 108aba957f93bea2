// vxCopiarEspecial: copies the selected objects as plain geometry and lets the
// user place the copy with the host's copy command.
#include "platform/host/CopyCommand.h"
#include "platform/host/Selection.h"
#include "platform/host/resbuf.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdError.h"
#include "src/lists/SpecialCopy.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "src/settings/Messages.h"

#include <exception>

namespace vxfn {

namespace {

constexpr int kNothingSelectedMessage = 35;

// Runs the host's "_.COPY@" on the current selection from the base point.
void runCopyCommand(CFxFunctionServices& services, const OdGePoint3d& base)
{
    resbuf* name = acutNewRb(RTSTR);
    name->resval.rstring = acutNewString(u"_.COPY@");
    resbuf* point = acutNewRb(RT3DPOINT);
    point->resval.rpoint[0] = base.x;
    point->resval.rpoint[1] = base.y;
    point->resval.rpoint[2] = 0;
    name->next = point;
    services.runCommandChain(name);
    acutRelRb(name);
}

void eraseAll(const OdDbObjectIdArray& ids)
{
    for (const OdDbObjectId& id : ids) {
        if (id.isValid() && !id.isErased())
            id.openObject(OdDb::kForWrite)->erase();
    }
}

}  // namespace

int vxCopiarEspecial()
{
    const HandlerArguments arguments;
    CFxFunctionServices* services = arguments.services();
    OdDbDatabase* database = CurrentDatabase();
    if (!services)
        return RTERROR;
    // This host has no main window or drawing view to give the keyboard focus to.
    if (database) {
        OdDbObjectIdArray temporaries;
        try {
            OdDbObjectIdArray selection = host::PickFirstSelection(*database);
            std::erase_if(selection, [](const OdDbObjectId& id) { return !id.isValid() || id.isErased(); });
            if (selection.empty()) {
                PrintText(QStringLiteral("\n") + UtilMessage(kNothingSelectedMessage));
                selection = host::PromptSelection(*database, QStringLiteral("\nSelect objects: "));
            }
            if (!selection.empty()) {
                temporaries = vx::AppendPlainCopies(*database, selection);
                const OdGePoint3d base = vx::LowerLeftCorner(selection.front());
                host::SetPickFirstSelection(*database, temporaries);
                runCopyCommand(*services, base);
            }
        } catch (const OdError& error) {
            PrintText(QStringLiteral("\n") + error.description() + QStringLiteral("\n"));
        } catch (const std::exception& error) {
            PrintText(QStringLiteral("\n") + QString::fromLocal8Bit(error.what()) + QStringLiteral("\n"));
        }
        // Only the placed copy stays, whatever happened on the way.
        try {
            eraseAll(temporaries);
            if (!temporaries.empty())
                host::SetPickFirstSelection(*database, {});
        } catch (const OdError& error) {
            PrintText(QStringLiteral("\n") + error.description() + QStringLiteral("\n"));
        }
    }
    services->returnNothing();
    return RTNORM;
}

}  // namespace vxfn
