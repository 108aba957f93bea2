#include "platform/oda/OdDbCircle.h"
#include "platform/oda/OdDxfFiler.h"
#include <cmath>

void OdDbCircle::setCenter(const OdGePoint3d& p) { assertWriteEnabled(); m_center = p; }
void OdDbCircle::setRadius(double radius) { assertWriteEnabled(); m_radius = radius; }

bool OdDbCircle::getGeomExtents(OdGeExtents3d& extents) const
{
    extents.addPoint({m_center.x - m_radius, m_center.y - m_radius, m_center.z});
    extents.addPoint({m_center.x + m_radius, m_center.y + m_radius, m_center.z});
    return true;
}

bool OdDbCircle::transformBy(const OdGePlacement& placement)
{
    assertWriteEnabled();
    // a circle stays a circle only under uniform scaling
    if (std::abs(std::abs(placement.scale.sx) - std::abs(placement.scale.sy)) > 1e-9)
        return false;
    m_center = placement.apply(m_center);
    m_radius *= std::abs(placement.scale.sx);
    return true;
}

bool OdDbCircle::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    switch (tag.code) {
    case 10: m_center.x = in.real(tag); return true;
    case 20: m_center.y = in.real(tag); return true;
    case 30: m_center.z = in.real(tag); return true;
    case 40: m_radius = in.real(tag); return true;
    case 39: m_thickness = in.real(tag); return true;
    case 210: m_normal.x = in.real(tag); return true;
    case 220: m_normal.y = in.real(tag); return true;
    case 230: m_normal.z = in.real(tag); return true;
    }
    return false;
}

void OdDbCircle::dxfOutFields(OdDxfOut& out) const
{
    OdDbEntity::dxfOutFields(out);
    out.subclass("AcDbCircle");
    if (m_thickness != 0)
        out.real(39, m_thickness);
    out.point(10, m_center);
    out.real(40, m_radius);
    out.normal(210, m_normal);
    out.raw(extraTags());
}
