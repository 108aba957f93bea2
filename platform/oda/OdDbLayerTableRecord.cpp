/*
 * Reads and writes a layer record. Colour 62 is handled by hand because its sign carries the off
 * state; the other codes go through the field table or the symbol table record base. Frozen and
 * locked are bits 1 and 4 of the record flags.
 */
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDxfFields.h"
#include <cstdlib>

template <> struct OdDxfFieldsOf<OdDbLayerTableRecord> {
    using F = OdDxfField<OdDbLayerTableRecord>;
    // after the name, the flags and the colour (62, negative when the layer is off)
    static constexpr OdDxfFields kLayer{nullptr, std::array{
        F::integer(420, &OdDbLayerTableRecord::m_trueColor, OdDxfWrite::kAlways, 0, 1018)
            .onlyIf([](const OdDbLayerTableRecord& l) { return l.m_trueColor >= 0; }),
        F::name(6, &OdDbLayerTableRecord::m_linetype, OdDxfWrite::kAlways, "Continuous"),
        F::flag(290, &OdDbLayerTableRecord::m_plottable, OdDxfWrite::kUnlessDefault, true, 1012),
        F::integer(370, &OdDbLayerTableRecord::m_lineWeight, OdDxfWrite::kAlways, 0, 1012)}};
};

void OdDbLayerTableRecord::setIsOff(bool off) { assertWriteEnabled(); m_off = off; }
void OdDbLayerTableRecord::setIsFrozen(bool frozen) { setFlags(frozen ? flags() | 1 : flags() & ~1); }
void OdDbLayerTableRecord::setIsLocked(bool locked) { setFlags(locked ? flags() | 4 : flags() & ~4); }
// Stores the absolute value, so a negative index cannot turn the layer off; setIsOff does that.
void OdDbLayerTableRecord::setColorIndex(int color) { assertWriteEnabled(); m_color = std::abs(color); }
void OdDbLayerTableRecord::setLinetype(const QString& name) { assertWriteEnabled(); m_linetype = name; }
void OdDbLayerTableRecord::setLineWeight(int weight) { assertWriteEnabled(); m_lineWeight = weight; }
void OdDbLayerTableRecord::setIsPlottable(bool plottable) { assertWriteEnabled(); m_plottable = plottable; }

bool OdDbLayerTableRecord::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    if (tag.code == 62) {
        const int color = int(in.integer(tag));
        m_off = color < 0;   // a negative colour means the layer is off
        // For example, -5 reads as off with colour 5, and 0 becomes 7.
        m_color = color == 0 ? 7 : std::abs(color);
        return true;
    }
    // The other codes try the layer fields first, then the symbol table record's own.
    return odDxfInField<OdDxfFieldsOf<OdDbLayerTableRecord>::kLayer>(*this, tag, in) || OdDbSymbolTableRecord::dxfInTag(tag, in);
}

void OdDbLayerTableRecord::dxfOutFields(OdDxfOut& out) const
{
    out.subclass("AcDbSymbolTableRecord");
    out.subclass(recordSubclass());
    out.layerName(2, getName());
    out.integer(70, flags());
    // Colour 5 on an off layer is written as -5, the reverse of what dxfInTag reads.
    out.integer(62, m_off ? -m_color : m_color);
    odDxfOutFields<OdDxfFieldsOf<OdDbLayerTableRecord>::kLayer>(*this, out);
    out.raw(extraTags());
}
