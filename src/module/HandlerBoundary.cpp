#include "src/module/HandlerBoundary.h"

#include "platform/host/resbuf.h"
#include "platform/oda/OdError.h"
#include "src/module/Convention.h"
#include "src/module/Log.h"

namespace {

QString describe(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const OdError& error) {
        return error.description();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace

int EndFailedCall(const std::exception_ptr& failure)
{
    // Nothing may leave the boundary: describing, printing and logging are guarded too.
    try {
        const QString description = describe(failure);
        WriteLog(QStringLiteral("Callable function failed: ") + description);
        PrintText(u'\n' + description + u'\n');
        if (CFxFunctionServices* services = ActiveFunctionServices())
            services->returnNil();
    } catch (...) {
    }
    return RTERROR;
}
