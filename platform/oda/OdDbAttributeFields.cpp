/*
 * Reads and writes the tags that attributes and attribute definitions share. Tag 2, flags 70 and
 * field length 73 go through the generic field table, while 74 and the two meanings of 280 are
 * handled by hand.
 */
#include "platform/oda/OdDbAttributeFields.h"
#include "platform/oda/OdDxfFields.h"

// This is the table under the subclass marker. Tag 73 is written only when the field length is not
// its default.
template <> struct OdDxfFieldsOf<OdDbAttributeFields> {
    using F = OdDxfField<OdDbAttributeFields>;
    // under the marker of the attribute or the definition
    static constexpr OdDxfFields kAttribute{nullptr, std::array{
        F::name(2, &OdDbAttributeFields::tag),   // the same few tags on every reference
        F::integer(70, &OdDbAttributeFields::flags),
        F::integer(73, &OdDbAttributeFields::fieldLength, OdDxfWrite::kUnlessDefault)}};
};

bool OdDbAttributeFields::dxfIn(const OdDxfTag& dxfTag, OdDxfIn& in, int& verticalMode)
{
    switch (dxfTag.code) {
    // Tag 74 goes to the caller's vertical mode, not into these fields.
    case 74: verticalMode = int(in.integer(dxfTag)); return true;
    case 280:
        // version comes before the tag, the lock flag after it
        if (!tag.isEmpty())
            lockPosition = int(in.integer(dxfTag));
        // A 280 read before the tag is consumed but not stored.
        return true;
    }
    return odDxfInField<OdDxfFieldsOf<OdDbAttributeFields>::kAttribute>(*this, dxfTag, in);
}

void OdDbAttributeFields::dxfOut(OdDxfOut& out, const char* subclass, int verticalMode, const QString* prompt) const
{
    out.subclass(subclass);
    // The version 280 is written before the tag, so the reader, which tells the two 280s apart by
    // whether the tag is set, takes it as the version.
    if (out.version() >= 1024)
        out.integer(280, 0);
    if (prompt)
        out.text(3, *prompt);
    odDxfOutFields<OdDxfFieldsOf<OdDbAttributeFields>::kAttribute>(*this, out);
    // Tag 74 is written only when it is nonzero.
    if (verticalMode)
        out.integer(74, verticalMode);
    // The lock flag follows the tag and is written only when it is set.
    if (out.version() >= 1024 && lockPosition)
        out.integer(280, lockPosition);
}
