#include "platform/oda/OdDbStoredText.h"
#include "platform/oda/OdDbObjectArena.h"

std::optional<OdDbStoredText> OdDbStoredText::fromAsciiInArena(OdDbObjectArena& arena, std::string_view bytes)
{
    unsigned char highBits = 0;
    for (char byte : bytes)
        highBits |= static_cast<unsigned char>(byte);
    if (highBits & 0x80)
        return std::nullopt;
    if (bytes.empty())
        return OdDbStoredText(QString(QLatin1String("")));
    // A static header, as a literal has: Qt neither counts references to it nor frees
    // it, and anything that would change the text copies it first.
    const size_t size = bytes.size();
    void* memory = arena.allocate(sizeof(QStringData) + (size + 1) * sizeof(char16_t));
    auto* header = new (memory) QArrayData{Q_REFCOUNT_INITIALIZE_STATIC, int(size), 0, 0, sizeof(QStringData)};
    auto* characters = reinterpret_cast<char16_t*>(static_cast<char*>(memory) + sizeof(QStringData));
    for (size_t i = 0; i < size; ++i)
        characters[i] = char16_t(static_cast<unsigned char>(bytes[i]));
    characters[size] = 0;
    OdDbStoredText text;
    text.m_text = QString(QStringDataPtr{static_cast<QStringData*>(header)});
    return text;
}
