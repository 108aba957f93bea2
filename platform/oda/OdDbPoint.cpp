#include "platform/oda/OdDbPoint.h"
#include "platform/oda/OdDxfFiler.h"

void OdDbPoint::setPosition(const OdGePoint3d& p) { assertWriteEnabled(); m_position = p; }

bool OdDbPoint::getGeomExtents(OdGeExtents3d& extents) const
{
    extents.addPoint(m_position);
    return true;
}

bool OdDbPoint::transformBy(const OdGePlacement& placement)
{
    assertWriteEnabled();
    m_position = placement.apply(m_position);
    return true;
}

bool OdDbPoint::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    switch (tag.code) {
    case 10: m_position.x = in.real(tag); return true;
    case 20: m_position.y = in.real(tag); return true;
    case 30: m_position.z = in.real(tag); return true;
    case 39: m_thickness = in.real(tag); return true;
    case 50: m_angle = in.real(tag); return true;
    case 210: m_normal.x = in.real(tag); return true;
    case 220: m_normal.y = in.real(tag); return true;
    case 230: m_normal.z = in.real(tag); return true;
    }
    return false;
}

void OdDbPoint::dxfOutFields(OdDxfOut& out) const
{
    OdDbEntity::dxfOutFields(out);
    out.subclass("AcDbPoint");
    out.point(10, m_position);
    if (m_thickness != 0)
        out.real(39, m_thickness);
    out.normal(210, m_normal);
    if (m_angle != 0)
        out.real(50, m_angle);
    out.raw(extraTags());
}
