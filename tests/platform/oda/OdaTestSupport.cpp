/*
 * Runs python3 as a child process for the ezdxf tests, collecting its output and exit status. It
 * also caches whether ezdxf imports and resolves fixture scripts under the source tree.
 */
#include "OdaTestSupport.h"
#include <QProcess>

QString runPython(const QStringList& arguments, bool* ok, int timeoutMs)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput()) + QString::fromUtf8(process.readAllStandardError());
}

bool hasEzdxf()
{
    static const bool available = [] {
        bool ok = false;
        runPython({QStringLiteral("-c"), QStringLiteral("import ezdxf")}, &ok, 60000);
        return ok;
    }();
    return available;
}

QString fixturePath(const QString& name)
{
    return QStringLiteral(VX_SOURCE_DIR "/tests/platform/oda/") + name;
}
