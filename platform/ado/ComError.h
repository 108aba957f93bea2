#pragma once
// The error that every data-access operation raises: a result code, the
// description the driver gave and the component that raised it.
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace ado {

using HRESULT = std::int32_t;

constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DB_E_ERRORSINCOMMAND = static_cast<HRESULT>(0x80040E14u);   // the statement failed
constexpr HRESULT DB_E_NOTABLE = static_cast<HRESULT>(0x80040E37u);           // no such table
constexpr HRESULT DB_SEC_E_AUTH_FAILED = static_cast<HRESULT>(0x80040E4Du);   // the connection could not be opened
constexpr HRESULT E_ADO_OBJECTCLOSED = static_cast<HRESULT>(0x800A0E78u);     // operation on a closed object
constexpr HRESULT E_ADO_CONNECTIONINVALID = static_cast<HRESULT>(0x800A0E7Du); // the link to the server is gone
constexpr HRESULT E_ADO_BADARGUMENT = static_cast<HRESULT>(0x800A0BB9u);      // arguments of the wrong kind

// The sources an error names: the driver that refused, or this library itself.
inline const QString kSourceAdo = QStringLiteral("vxado");
inline const QString kSourceSqlite = QStringLiteral("QSQLITE");
inline const QString kSourcePostgres = QStringLiteral("QPSQL");

class ComError : public std::runtime_error {
public:
    ComError(HRESULT code, const QString& description, const QString& source);
    HRESULT Error() const { return code_; }
    const QString& Description() const { return description_; }
    const QString& Source() const { return source_; }
    // The platform's text for the code: "IDispatch error #n" for codes of the
    // interface range, else "Unknown error 0x...".
    QString ErrorMessage() const;

private:
    HRESULT code_;
    QString description_;
    QString source_;
};

}  // namespace ado
