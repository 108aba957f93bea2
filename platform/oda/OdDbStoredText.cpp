/*
 * Builds an arena text from bytes only when every byte is ASCII, so that each byte widens to
 * exactly one UTF-16 unit. Any high bit, or a length reaching the kOwned marker, gives nothing so
 * that the caller can keep a plain QString instead.
 */
#include "platform/oda/OdDbStoredText.h"
#include "odinternal/OdDbObjectArena.h"
#include <climits>

std::optional<OdDbStoredText> OdDbStoredText::fromAsciiInArena(OdDbObjectArena& arena, std::string_view bytes)
{
    unsigned char highBits = 0;
    for (char byte : bytes)
        highBits |= static_cast<unsigned char>(byte);
    if (highBits & 0x80 || bytes.size() >= kOwned)
        return std::nullopt;
    // Empty input needs no arena memory and gives an owned empty text.
    if (bytes.empty())
        return OdDbStoredText();
    const size_t size = bytes.size();
    auto* characters = static_cast<char16_t*>(arena.allocate(size * sizeof(char16_t)));
    for (size_t i = 0; i < size; ++i)
        characters[i] = char16_t(static_cast<unsigned char>(bytes[i]));
    OdDbStoredText text;
    text.point(characters, uint32_t(size));
    return text;
}
