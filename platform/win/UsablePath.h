#pragma once
// Whether a text can be handed to the file system as a path.
#include <QString>

namespace win {

// False for a text holding NUL or a surrogate without its pair: the system would
// be given another path than the text names (cut at the NUL, the surrogate
// dropped). Every file-system call of this library refuses such a path.
bool IsUsablePath(const QString& path);

}  // namespace win
