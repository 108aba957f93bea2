#pragma once
// What the DWG tests need from the machine: the converter's node and npm package (set-up
// installs them), and the corpus drawings beside the repository. Each test skips with
// the reason when one is absent.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace dwgcorpus {

inline QString corpus() { return QStringLiteral(VX_CORPUS_DIR); }

// Why a DWG cannot be read on this machine; empty when the converter is ready.
inline QString converterMissing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        return QStringLiteral("node (Node.js) is not on the PATH");
    const QString package = QStringLiteral(VX_SOURCE_DIR "/platform/oda/dwg/node_modules/@mlightcad/libredwg-web/package.json");
    if (!QFileInfo::exists(package))
        return QStringLiteral("the converter's npm package is not installed (npm ci in platform/oda/dwg)");
    return {};
}

// Names (without extension) of the drawings of dwg-pairs/ that have both a .dwg and a .dxf.
inline QStringList pairNames()
{
    QStringList names;
    const QDir pairs(corpus() + QStringLiteral("/dwg-pairs"));
    for (const QString& dwg : pairs.entryList({QStringLiteral("*.dwg")}, QDir::Files, QDir::Name)) {
        const QString name = QFileInfo(dwg).completeBaseName();
        if (pairs.exists(name + QStringLiteral(".dxf")))
            names << name;
    }
    return names;
}

inline QString pairPath(const QString& name, const char* extension)
{
    return corpus() + QStringLiteral("/dwg-pairs/") + name + QLatin1Char('.') + QLatin1String(extension);
}

inline QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

}  // namespace dwgcorpus
