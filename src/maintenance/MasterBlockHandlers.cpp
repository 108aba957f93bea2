// The master-block functions: vxBlkMestreExportar, vxBlkMestreImportar and
// vxBlkMestreVerificaCarga. None takes arguments; a chain given anyway is released.
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/win/Dialogs.h"
#include "src/maintenance/MasterBlock.h"
#include "src/maintenance/MasterBlockDialog.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "src/module/Log.h"

namespace {

// Runs work on the current drawing; any failure counts as 0.
int countOrZero(const char* name, int (*work)(OdDbDatabase&))
{
    // With no current drawing the result is also 0; OdError is caught before std::exception, and
    // either kind is logged under the function's name.
    try {
        if (OdDbDatabase* database = CurrentDatabase())
            return work(*database);
    } catch (const OdError& error) {
        WriteLog(QString::fromLatin1(name) + QStringLiteral(": ") + error.description());
    } catch (const std::exception& error) {
        WriteLog(QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
    return 0;
}

int returnCount(const HandlerArguments& arguments, int count)
{
    // Without services the count is not returned, but RTNORM still is.
    if (CFxFunctionServices* services = arguments.services())
        services->returnInteger(count);
    return RTNORM;
}

// Asks whether to update; the end code of the question dialog.
int askUpdate()
{
    CDlgAtualizaMestre dialog;
    // The callback hands each headless answer to the dialog's ApplyAnswer; EndCode is read
    // afterwards and gives -1 when the dialog was not accepted.
    win::ExecDialog(dialog, [](QDialog& shown, const QString& answer) {
        return static_cast<CDlgAtualizaMestre&>(shown).ApplyAnswer(answer);
    });
    return dialog.EndCode();
}

void checkOnLoad(OdDbDatabase& database)
{
    const OdDbObjectId masterId = vx::FindMasterReference(database);
    // Nothing happens without a master reference or when the flag is off.
    if (masterId.isNull() || !GetVariableFlag(QStringLiteral("*AUTO_UPDATE_BLOCO_MESTRE*")))
        return;
    QString stored;
    {
        const auto master = masterId.openObjectAs<OdDbBlockReference>();
        if (!vx::MasterChanged(*master, vx::ReadMasterRecords(*master)))
            return;
        stored = vx::StoredUpdateAnswer(*master);
    }
    // A stored answer decides at once, without asking.
    if (stored == QLatin1String("N"))
        return;
    if (stored == QLatin1String("S")) {
        vx::ExportMaster(database);
        return;
    }
    // 0 is Yes remembered, 1 is No remembered, 2 is Yes this time only; 3, No this time only, and
    // -1 do nothing.
    switch (askUpdate()) {
    case 0:
        vx::StoreUpdateAnswer(database, masterId, QStringLiteral("S"));
        vx::ExportMaster(database);
        break;
    case 1:
        vx::StoreUpdateAnswer(database, masterId, QStringLiteral("N"));
        break;
    case 2:
        vx::ExportMaster(database);
        break;
    default:
        break;
    }
}

}  // namespace

namespace vxfn {

int vxBlkMestreExportar()
{
    HandlerArguments arguments;
    return returnCount(arguments, countOrZero("vxBlkMestreExportar", vx::ExportMaster));
}

int vxBlkMestreImportar()
{
    HandlerArguments arguments;
    return returnCount(arguments, countOrZero("vxBlkMestreImportar", vx::ImportMaster));
}

int vxBlkMestreVerificaCarga()
{
    HandlerArguments arguments;
    // The 0 returned by the lambda is discarded; countOrZero is used here only to catch and log
    // failures.
    countOrZero("vxBlkMestreVerificaCarga", [](OdDbDatabase& database) {
        checkOnLoad(database);
        return 0;
    });
    if (CFxFunctionServices* services = arguments.services())
        services->returnNothing();
    return RTNORM;
}

}  // namespace vxfn
