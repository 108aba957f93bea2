// (vxexportalayer path layer [withPage]) and (vxexportalayerdxf path layer [withPage]):
// write one page layer of the working drawing to a file of its own.
#include "platform/oda/OdDbDatabase.h"
#include "platform/win/UsablePath.h"
#include "src/maintenance/LayerExport.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"

namespace {

// withPage: nil gives false; any other value, or none, true.
vx::LayerExportJob jobFromArguments(int32_t saveType)
{
    // A missing or non-string path or layer argument becomes an empty string rather than an error
    // here.
    const HandlerArguments arguments;
    vx::LayerExportJob job;
    job.path = arguments.isType(0, RTSTR) ? arguments.textAt(0) : QString();
    job.layer = arguments.isType(1, RTSTR) ? arguments.textAt(1) : QString();
    // Only an explicit nil third argument turns the page layers off; when it is absent, withPage
    // stays true.
    job.withPage = !arguments.isType(2, RTNIL);
    job.saveType = saveType;
    return job;
}

int exportLayer(const QString& functionName, int32_t saveType)
{
    const vx::LayerExportJob job = jobFromArguments(saveType);
    CFxFunctionServices* services = ActiveFunctionServices();
    // An unusable path fails the call before the target is looked at.
    if (!win::IsUsablePath(job.path))
        return HandlerArguments().fail(InvalidArgumentsMessage(functionName));
    // A refused target is reported and gives nil; nothing is collected or written.
    if (const QString refusal = vx::ExportTargetRefusal(job.path); !refusal.isEmpty()) {
        PrintText(QStringLiteral("\n*Error*: ") + functionName + QStringLiteral(": ") + refusal + QStringLiteral("\n"));
        if (services)
            services->returnNil();
        return RTNORM;
    }
    OdDbDatabase* database = CurrentDatabase();
    // An empty path or layer, or no open drawing, skips the export silently while still returning
    // nothing.
    if (!job.path.isEmpty() && !job.layer.isEmpty() && database) {
        try {
            vx::ExportLayerEntities(*database, vx::CollectLayerEntities(*database, job), job);
        } catch (const OdError& error) {
            PrintText(QStringLiteral("\n") + error.description() + QStringLiteral("\n"));
        } catch (const std::exception& error) {
            PrintText(QStringLiteral("\n") + QString::fromLocal8Bit(error.what()) + QStringLiteral("\n"));
        }
    }
    if (services)
        services->returnNothing();
    return RTNORM;
}

}  // namespace

namespace vxfn {

// The two commands differ only in the name used in messages and the save type passed to the file
// writer.
int vxexportalayer() { return exportLayer(QStringLiteral("vxexportalayer"), vx::LayerExportJob::kDrawing); }
int vxexportalayerdxf() { return exportLayer(QStringLiteral("vxexportalayerdxf"), vx::LayerExportJob::kDxf); }

}  // namespace vxfn
