#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdError.h"

std::unique_ptr<OdDbDatabase> OdDbDatabase::createEmpty() { return std::make_unique<OdDbDatabase>(); }
OdDbDatabase::~OdDbDatabase() = default;
QVariant OdDbDatabase::getSysVar(const QString&) const { return {}; }
bool OdDbDatabase::setSysVar(const QString&, const QVariant&) { return false; }

std::unique_ptr<OdDbDatabase> odReadDrawing(const QString& path)
{
    throw OdError(eNotImplemented, QStringLiteral("%1: drawings cannot be read yet").arg(path));
}

void odWriteDrawing(OdDbDatabase&, const QString& path, const QString&)
{
    throw OdError(eNotImplemented, QStringLiteral("%1: drawings cannot be written yet").arg(path));
}
