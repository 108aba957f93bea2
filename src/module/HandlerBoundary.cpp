/*
 * Turns a failure that escaped a handler into one logged line and a std::runtime_error that
 * carries its description. describe rethrows the stored exception to learn its kind, preferring
 * OdError's description, then what(), then a fixed text.
 */
#include "src/module/HandlerBoundary.h"

#include "platform/oda/OdError.h"
#include "src/module/Log.h"

#include <stdexcept>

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

void EndFailedCall(const std::exception_ptr& failure)
{
    QString description;
    try {
        description = describe(failure);
        WriteLog(QStringLiteral("Callable function failed: ") + description);
    } catch (...) {
        // the failure itself is what the caller must learn, also when logging it failed
    }
    // Thrown outside the try, so a failure while logging cannot swallow it; description stays
    // empty only when describe itself threw.
    throw std::runtime_error(description.toUtf8().toStdString());
}
