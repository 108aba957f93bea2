#include "platform/oda/OdDwgFile.h"

#include "platform/oda/OdError.h"
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// A large drawing takes seconds; a converter that has not answered in this time has hung.
constexpr int kConverterTimeoutMs = 10 * 60 * 1000;

[[noreturn]] void refuse(const QString& name, const QString& why)
{
    throw OdError(eDwgNotSupported, QStringLiteral("%1: a DWG file cannot be read: %2").arg(name, why));
}

QString nodeProgram(const QString& name)
{
    const QString configured = qEnvironmentVariable("VX_NODE");
    if (!configured.isEmpty()) {
        if (!QFileInfo(configured).isExecutable())
            refuse(name, QStringLiteral("Node.js is not installed at %1 ($VX_NODE); save the drawing as DXF").arg(configured));
        return configured;
    }
    const QString found = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (found.isEmpty())
        refuse(name, QStringLiteral("Node.js (node) is not installed; install it and run tools/setup.sh, or save the drawing as DXF"));
    return found;
}

QString converterScript(const QString& name)
{
    QString script = qEnvironmentVariable("VX_DWG_CONVERTER");
    if (script.isEmpty())
        script = QStringLiteral(VX_DWG_CONVERTER);
    if (!QFileInfo(script).isFile())
        refuse(name, QStringLiteral("the DWG converter %1 is missing; save the drawing as DXF").arg(script));
    return script;
}

// The converter's last line of complaint, which says why; the library's own trace comes before it.
QString reason(const QByteArray& standardError)
{
    const QList<QByteArray> lines = standardError.trimmed().split('\n');
    return lines.isEmpty() || lines.last().trimmed().isEmpty() ? QStringLiteral("no reason given")
                                                               : QString::fromUtf8(lines.last().trimmed());
}

}  // namespace

bool odIsDwgData(const QByteArray& data)
{
    if (data.size() < 6 || !(data.startsWith("AC") || data.startsWith("MC")))
        return false;
    for (int i = 2; i < 6; ++i)
        if (!((data[i] >= '0' && data[i] <= '9') || data[i] == '.'))
            return false;
    return true;
}

bool odIsDwgFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && odIsDwgData(file.read(6));
}

QByteArray odConvertDwgToDxf(const QByteArray& dwg, const QString& name)
{
    const QString node = nodeProgram(name);
    const QString script = converterScript(name);
    QProcess converter;
    converter.setProgram(node);
    // The optimising WebAssembly compiler spends ~20 s and ~600 MB on the converter's large
    // module before reading a byte; the baseline compiler alone starts it in well under a
    // second and converts the same drawings to the same DXF.
    converter.setArguments({QStringLiteral("--liftoff-only"), script});
    converter.start(QIODevice::ReadWrite);
    if (!converter.waitForStarted())
        refuse(name, QStringLiteral("%1 could not be started: %2").arg(node, converter.errorString()));
    converter.write(dwg);
    converter.closeWriteChannel();
    if (!converter.waitForFinished(kConverterTimeoutMs)) {
        converter.kill();
        converter.waitForFinished();
        refuse(name, QStringLiteral("the DWG converter did not finish"));
    }
    const QByteArray dxf = converter.readAllStandardOutput();
    if (converter.exitStatus() != QProcess::NormalExit || converter.exitCode() != 0)
        refuse(name, reason(converter.readAllStandardError()));
    return dxf;
}
