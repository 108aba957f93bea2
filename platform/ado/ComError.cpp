/*
 * Holds an error's code, description and source, and turns the code into platform-style message
 * text.
 */
#include "platform/ado/ComError.h"

namespace ado {

ComError::ComError(HRESULT code, const QString& description, const QString& source)
    : std::runtime_error(description.toStdString()), code_(code), description_(description), source_(source)
{
}

QString ComError::ErrorMessage() const
{
    const auto code = static_cast<std::uint32_t>(code_);
    // Codes 0x80040201 through 0x8004FFFF are numbered from 0x200 upward; for example, 0x80040E14
    // gives 0xE14 minus 0x200, so the message is IDispatch error #3092.
    if (code > 0x80040200u && code <= 0x8004FFFFu)
        return QStringLiteral("IDispatch error #%1").arg(static_cast<int>((code & 0xFFFFu) - 0x200u));
    return QStringLiteral("Unknown error 0x") + QString::number(code, 16).toUpper();
}

}  // namespace ado
