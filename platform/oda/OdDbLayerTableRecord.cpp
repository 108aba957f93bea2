#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDxfFiler.h"
#include <cstdlib>

void OdDbLayerTableRecord::setIsOff(bool off) { assertWriteEnabled(); m_off = off; }
void OdDbLayerTableRecord::setIsFrozen(bool frozen) { setFlags(frozen ? flags() | 1 : flags() & ~1); }
void OdDbLayerTableRecord::setIsLocked(bool locked) { setFlags(locked ? flags() | 4 : flags() & ~4); }
void OdDbLayerTableRecord::setColorIndex(int color) { assertWriteEnabled(); m_color = std::abs(color); }
void OdDbLayerTableRecord::setLinetype(const QString& name) { assertWriteEnabled(); m_linetype = name; }
void OdDbLayerTableRecord::setLineWeight(int weight) { assertWriteEnabled(); m_lineWeight = weight; }
void OdDbLayerTableRecord::setIsPlottable(bool plottable) { assertWriteEnabled(); m_plottable = plottable; }

bool OdDbLayerTableRecord::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    switch (tag.code) {
    case 62: {
        const int color = int(in.integer(tag));
        m_off = color < 0;   // a negative colour means the layer is off
        m_color = color == 0 ? 7 : std::abs(color);
        return true;
    }
    case 6: m_linetype = in.name(tag); return true;
    case 290: m_plottable = in.integer(tag) != 0; return true;
    case 370: m_lineWeight = int(in.integer(tag)); return true;
    case 420: m_trueColor = int(in.integer(tag)); return true;
    }
    return OdDbSymbolTableRecord::dxfInTag(tag, in);
}

void OdDbLayerTableRecord::dxfOutFields(OdDxfOut& out) const
{
    out.subclass("AcDbSymbolTableRecord");
    out.subclass(recordSubclass());
    out.layerName(2, getName());
    out.integer(70, flags());
    out.integer(62, m_off ? -m_color : m_color);
    if (m_trueColor >= 0 && out.version() >= 1018)
        out.integer(420, m_trueColor);
    out.text(6, m_linetype.isEmpty() ? QStringLiteral("Continuous") : m_linetype);
    if (!out.isR12()) {
        if (!m_plottable)
            out.integer(290, 0);
        out.integer(370, m_lineWeight);
    }
    out.raw(extraTags());
}
