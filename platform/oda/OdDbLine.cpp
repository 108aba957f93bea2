#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDxfFiler.h"

void OdDbLine::setStartPoint(const OdGePoint3d& p) { assertWriteEnabled(); m_start = p; }
void OdDbLine::setEndPoint(const OdGePoint3d& p) { assertWriteEnabled(); m_end = p; }

bool OdDbLine::getGeomExtents(OdGeExtents3d& extents) const
{
    extents.addPoint(m_start);
    extents.addPoint(m_end);
    return true;
}

bool OdDbLine::transformBy(const OdGePlacement& placement)
{
    assertWriteEnabled();
    m_start = placement.apply(m_start);
    m_end = placement.apply(m_end);
    return true;
}

bool OdDbLine::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    switch (tag.code) {
    case 10: m_start.x = in.real(tag); return true;
    case 20: m_start.y = in.real(tag); return true;
    case 30: m_start.z = in.real(tag); return true;
    case 11: m_end.x = in.real(tag); return true;
    case 21: m_end.y = in.real(tag); return true;
    case 31: m_end.z = in.real(tag); return true;
    case 39: m_thickness = in.real(tag); return true;
    case 210: m_normal.x = in.real(tag); return true;
    case 220: m_normal.y = in.real(tag); return true;
    case 230: m_normal.z = in.real(tag); return true;
    }
    return false;
}

void OdDbLine::dxfOutFields(OdDxfOut& out) const
{
    OdDbEntity::dxfOutFields(out);
    out.subclass("AcDbLine");
    if (m_thickness != 0)
        out.real(39, m_thickness);
    out.point(10, m_start);
    out.point(11, m_end);
    out.normal(210, m_normal);
    out.raw(extraTags());
}
