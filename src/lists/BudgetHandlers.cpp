// vxGeraListasOrcamento: the budget lists of the active drawing, left in the
// interpreter variables that the add-in's list code reads.
#include "platform/oda/OdError.h"
#include "src/lists/BudgetCollector.h"
#include "src/db/DBConnection.h"
#include "src/lists/BudgetListVariable.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "src/module/HostText.h"
#include "src/module/Log.h"

#include <exception>

namespace vxfn {

namespace {

constexpr int kListsStatus = RTSTR;   // the status the add-in's code expects of this call

const QString kLastIndexVariable = QStringLiteral("PBLULTIMOINDICE");
const QString kInsertedVariable = QStringLiteral("LSTINSERIDOS");
const QString kNotInsertedVariable = QStringLiteral("LSTNAOINSERIDOS");

void setIntegerVariable(CFxFunctionServices& services, const QString& name, int value)
{
    ResultListBuilder chain;
    chain.addInteger(value);
    services.setVariable(HostText(name), chain.head());
}

}  // namespace

int vxGeraListasOrcamento()
{
    const HandlerArguments arguments;
    CFxFunctionServices* services = arguments.services();
    OdDbDatabase* database = CurrentDatabase();
    if (!services || !database)
        return RTERROR;
    try {
        const CDBConnection::ReadSnapshot catalogueReads;
        const vx::BudgetLists lists = vx::CollectBudgetLists(*database, vx::ReadBudgetLinks);
        setIntegerVariable(*services, kLastIndexVariable, lists.lastIndex);
        if (!lists.notInserted.isEmpty())
            vx::SetBudgetListVariable(*services, kNotInsertedVariable, lists.notInserted, false);
        if (!lists.inserted.isEmpty())
            vx::SetBudgetListVariable(*services, kInsertedVariable, lists.inserted, true);
    } catch (const OdError& error) {
        // The lists write nothing on the command line; a drawing that cannot be
        // walked leaves the variables as they were and the call fails.
        WriteLog(QStringLiteral("vxGeraListasOrcamento: ") + error.description());
        services->returnNil();
        return RTERROR;
    } catch (const std::exception& error) {
        WriteLog(QStringLiteral("vxGeraListasOrcamento: ") + QString::fromLocal8Bit(error.what()));
        services->returnNil();
        return RTERROR;
    }
    services->returnNothing();
    return kListsStatus;
}

}  // namespace vxfn
