/*
 * Reads drawings from a native path and sniffs whether a file starts as ASCII DXF. CFxFileData
 * holds a native target path, a save type and a version, and writes the database to that path.
 */
#include "platform/host/FxDatabase.h"

#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdError.h"
#include "platform/win/Folders.h"

#include <QFile>

std::unique_ptr<OdDbDatabase> CFxDatabase::LoadFile(const QString& path)
{
    return odReadDrawing(win::ToNativePath(path));
}

bool CFxDatabase::IsDxfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Comments before the first section are rare and short; a few pairs are enough.
    constexpr int kPairsLookedAt = 64;
    for (int pair = 0; pair < kPairsLookedAt; ++pair) {
        // Lines are read in pairs, a group code and then its value. The byte-order mark is removed
        // only from the very first code line. Group 999 comments are skipped, and the first
        // non-comment pair must be 0 / SECTION.
        QByteArray code = file.readLine(256);
        if (pair == 0 && code.startsWith("\xEF\xBB\xBF"))
            code.remove(0, 3);
        const QByteArray value = file.readLine(4096).trimmed();
        bool number = false;
        const int group = code.trimmed().toInt(&number);
        if (!number)
            return false;
        if (group != 999)
            return group == 0 && value == "SECTION";
    }
    return false;
}

CFxFileData::CFxFileData(QString path, int saveType, QString version)
    : m_path(win::ToNativePath(path)), m_saveType(saveType), m_version(std::move(version))
{
}

std::unique_ptr<CFxFileData> CFxFileData::Create(const QString& path, int saveType, const QString& version)
{
    // Only the two SaveType values are accepted; any other number throws before an object is
    // created.
    if (saveType != DrawingFile && saveType != DxfFile)
        throw OdError(eInvalidInput, QStringLiteral("%1: unknown save type %2").arg(win::ToNativePath(path)).arg(saveType));
    return std::unique_ptr<CFxFileData>(new CFxFileData(path, saveType, version));
}

void CFxFileData::save(OdDbDatabase& database) const
{
    // Both save types are ASCII DXF; a drawing path is read back by its content.
    odWriteDrawing(database, m_path, m_version);
}
