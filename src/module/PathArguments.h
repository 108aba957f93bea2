#pragma once
// Arguments that name files or folders.
#include <QString>

// As GetStringArg and GetTwoStringArgs, and false too when a text is no path the
// file system can be given as it stands (a NUL, an unpaired surrogate).
bool GetPathArg(QString& path);
bool GetTwoPathArgs(QString& first, QString& second);
