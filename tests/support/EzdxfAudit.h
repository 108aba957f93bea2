#pragma once
// ezdxf (python3-ezdxf) as the independent reader that checks what the project writes.
#include <QProcess>
#include <QString>
#include <QStringList>

// The number of errors ezdxf's audit finds in a drawing file, each one's message added
// to details when given; -1 when python3 with ezdxf is missing or cannot read the file.
inline int EzdxfAuditErrors(const QString& path, QString* details = nullptr)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys, ezdxf\n"
                                                       "auditor = ezdxf.readfile(sys.argv[1]).audit()\n"
                                                       "for e in auditor.errors: print(e.message)\n"
                                                       "print(len(auditor.errors))\n"),
                  path});
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return -1;
    QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    bool ok = false;
    const int errors = lines.isEmpty() ? -1 : lines.takeLast().toInt(&ok);
    if (details)
        *details = lines.join(QLatin1Char('\n'));
    return ok ? errors : -1;
}

// Whether python3 with ezdxf can be run here.
inline bool HasEzdxf()
{
    return QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")}) == 0;
}
