// Any bytes given to the DXF reader end in a database or an OdError, never in a
// crash, a hang or a leak; what it accepts must also be writable in every layout
// (R12 has its own) and read back.
#include "platform/oda/OdDbDatabase.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<OdDbDatabase> database;
    try {
        database = odReadDxfData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), QStringLiteral("fuzz.dxf"));
    } catch (const OdError&) {
        return 0;
    }
    for (const QString version : {QStringLiteral("AC1009"), QStringLiteral("AC1032")}) {
        const QByteArray written = odWriteDxfData(*database, version);
        odReadDxfData(written, QStringLiteral("written.dxf"));   // an error here escapes and is reported
    }
    return 0;
}
