#include "platform/oda/OdDbAttributeFields.h"
#include "platform/oda/OdDxfFiler.h"

bool OdDbAttributeFields::dxfIn(const OdDxfTag& dxfTag, OdDxfIn& in, int& verticalMode)
{
    switch (dxfTag.code) {
    case 2: tag = in.name(dxfTag); return true;   // the same few tags on every reference
    case 70: flags = int(in.integer(dxfTag)); return true;
    case 73: fieldLength = int(in.integer(dxfTag)); return true;
    case 74: verticalMode = int(in.integer(dxfTag)); return true;
    case 280:
        // version comes before the tag, the lock flag after it
        if (!tag.isEmpty())
            lockPosition = int(in.integer(dxfTag));
        return true;
    }
    return false;
}

void OdDbAttributeFields::dxfOut(OdDxfOut& out, const char* subclass, int verticalMode, const QString* prompt) const
{
    out.subclass(subclass);
    if (out.version() >= 1024)
        out.integer(280, 0);
    if (prompt)
        out.text(3, *prompt);
    out.text(2, tag);
    out.integer(70, flags);
    if (fieldLength)
        out.integer(73, fieldLength);
    if (verticalMode)
        out.integer(74, verticalMode);
    if (out.version() >= 1024 && lockPosition)
        out.integer(280, lockPosition);
}
