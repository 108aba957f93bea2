#include "platform/host/FxDatabase.h"

#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdError.h"
#include "platform/win/Folders.h"

std::unique_ptr<OdDbDatabase> CFxDatabase::LoadFile(const QString& path)
{
    return odReadDrawing(win::ToNativePath(path));
}

CFxFileData::CFxFileData(QString path, int saveType, QString version)
    : m_path(win::ToNativePath(path)), m_saveType(saveType), m_version(std::move(version))
{
}

std::unique_ptr<CFxFileData> CFxFileData::Create(const QString& path, int saveType, const QString& version)
{
    if (saveType != DrawingFile && saveType != DxfFile)
        throw OdError(eInvalidInput, QStringLiteral("%1: unknown save type %2").arg(win::ToNativePath(path)).arg(saveType));
    return std::unique_ptr<CFxFileData>(new CFxFileData(path, saveType, version));
}

void CFxFileData::save(OdDbDatabase& database) const
{
    // Both save types are ASCII DXF; a drawing path is read back by its content.
    odWriteDrawing(database, m_path, m_version);
}
