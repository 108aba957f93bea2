/*
 * Both checks short-circuit: a path is checked only after the string arguments were read.
 */
#include "src/module/PathArguments.h"

#include "platform/win/UsablePath.h"
#include "src/module/Convention.h"

bool GetPathArg(QString& path)
{
    return GetStringArg(path) && win::IsUsablePath(path);
}

bool GetTwoPathArgs(QString& first, QString& second)
{
    return GetTwoStringArgs(first, second) && win::IsUsablePath(first) && win::IsUsablePath(second);
}
