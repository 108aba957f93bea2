#pragma once
#include <QDateTime>
#include <QString>

// Appends one timestamped line to LogFile.txt in the temporary folder; never fails.
void WriteLog(const QString& message);

// "dd/MM/yy hh:mm:ss - PID<pid> - <message>", without the line feed.
QString FormatLogLine(const QDateTime& localTime, qint64 processId, const QString& message);

// The temporary folder followed by "\LogFile.txt".
QString LogFilePath();
