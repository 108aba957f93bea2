/*
 * Makes one pass over the UTF-16 units; a high surrogate followed by a low one is accepted as a
 * pair.
 */
#include "platform/win/UsablePath.h"

namespace win {

bool IsUsablePath(const QString& path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar unit = path.at(i);
        if (unit.isNull() || unit.isLowSurrogate())
            return false;
        if (unit.isHighSurrogate()) {
            if (i + 1 == path.size() || !path.at(i + 1).isLowSurrogate())
                return false;
            // Skips the paired low surrogate.
            ++i;
        }
    }
    return true;
}

}  // namespace win
