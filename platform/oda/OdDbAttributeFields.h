#pragma once
// The part attributes and attribute definitions share after their text: tag, flags,
// field length and position lock, with the vertical mode under 74 instead of 73.
#include <QString>

struct OdDxfTag;
class OdDxfIn;
class OdDxfOut;

struct OdDbAttributeFields {
    QString tag;
    int flags = 0, fieldLength = 0, lockPosition = 0;

    void setFlag(int bit, bool on) { flags = on ? flags | bit : flags & ~bit; }
    // Reads one tag of this part; false when the tag belongs elsewhere.
    bool dxfIn(const OdDxfTag& dxfTag, OdDxfIn& in, int& verticalMode);
    // Writes this part under its subclass marker; a definition's prompt goes before the tag.
    void dxfOut(OdDxfOut& out, const char* subclass, int verticalMode, const QString* prompt = nullptr) const;
};
