#pragma once
// QString <-> the host's null-terminated UTF-16 texts.
#include <QString>

// Valid while text lives and is not changed.
inline const char16_t* HostText(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

inline QString FromHostText(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}
