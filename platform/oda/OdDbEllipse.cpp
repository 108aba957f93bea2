#include "platform/oda/OdDbEllipse.h"
#include "platform/oda/OdDxfFiler.h"
#include <cmath>

void OdDbEllipse::set(const OdGePoint3d& center, const OdGeVector3d& majorAxis, double radiusRatio, double startAngle, double endAngle)
{
    assertWriteEnabled();
    m_center = center;
    m_majorAxis = majorAxis;
    m_ratio = radiusRatio;
    m_start = startAngle;
    m_end = endAngle;
}

bool OdDbEllipse::getGeomExtents(OdGeExtents3d& extents) const
{
    // the box of the whole ellipse: half axes a (major) and b (minor)
    const double a = m_majorAxis.length();
    const double b = a * m_ratio;
    const double angle = std::atan2(m_majorAxis.y, m_majorAxis.x);
    const double dx = std::sqrt(std::pow(a * std::cos(angle), 2) + std::pow(b * std::sin(angle), 2));
    const double dy = std::sqrt(std::pow(a * std::sin(angle), 2) + std::pow(b * std::cos(angle), 2));
    extents.addPoint({m_center.x - dx, m_center.y - dy, m_center.z});
    extents.addPoint({m_center.x + dx, m_center.y + dy, m_center.z});
    return true;
}

bool OdDbEllipse::transformBy(const OdGePlacement& placement)
{
    assertWriteEnabled();
    if (std::abs(std::abs(placement.scale.sx) - std::abs(placement.scale.sy)) > 1e-9)
        return false;
    m_center = placement.apply(m_center);
    m_majorAxis = placement.applyToVector(m_majorAxis);
    return true;
}

bool OdDbEllipse::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    switch (tag.code) {
    case 10: m_center.x = in.real(tag); return true;
    case 20: m_center.y = in.real(tag); return true;
    case 30: m_center.z = in.real(tag); return true;
    case 11: m_majorAxis.x = in.real(tag); return true;
    case 21: m_majorAxis.y = in.real(tag); return true;
    case 31: m_majorAxis.z = in.real(tag); return true;
    case 40: m_ratio = in.real(tag); return true;
    case 41: m_start = in.real(tag); return true;
    case 42: m_end = in.real(tag); return true;
    case 210: m_normal.x = in.real(tag); return true;
    case 220: m_normal.y = in.real(tag); return true;
    case 230: m_normal.z = in.real(tag); return true;
    }
    return false;
}

void OdDbEllipse::dxfOutFields(OdDxfOut& out) const
{
    OdDbEntity::dxfOutFields(out);
    out.subclass("AcDbEllipse");
    out.point(10, m_center);
    out.vector(11, m_majorAxis);
    out.vector(210, m_normal);
    out.real(40, m_ratio);
    out.real(41, m_start);
    out.real(42, m_end);
    out.raw(extraTags());
}
