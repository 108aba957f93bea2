/*
 * Appends timestamped lines to a text file in the temporary folder, opening and closing the file
 * for each message. Every failure, including a read-only or unopenable file, drops the message
 * silently.
 */
#include "src/module/Log.h"

#include <QFile>
#include <unistd.h>

#include "platform/win/Files.h"
#include "platform/win/Folders.h"

QString FormatLogLine(const QDateTime& localTime, qint64 processId, const QString& message)
{
    return localTime.toString(QStringLiteral("dd/MM/yy hh:mm:ss")) + QStringLiteral(" - PID")
           + QString::number(processId) + QStringLiteral(" - ") + message;
}

QString LogFilePath()
{
    return win::TempFolder() + QStringLiteral("\\LogFile.txt");
}

void WriteLog(const QString& message)
{
    try {
        const QString path = win::ToNativePath(LogFilePath());
        if (win::IsReadOnly(path))
            return;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return;
        // The line feed is added here because FormatLogLine leaves it out. The line is written as
        // UTF-8 and flushed before the file closes.
        const QString line = FormatLogLine(QDateTime::currentDateTime(), ::getpid(), message) + QLatin1Char('\n');
        file.write(line.toUtf8());
        file.flush();
    } catch (...) {
    }
}
