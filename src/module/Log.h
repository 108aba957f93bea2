#pragma once
#include <QString>

// Appends one timestamped line to LogFile.txt in the temporary folder; never fails.
void WriteLog(const QString& message);
