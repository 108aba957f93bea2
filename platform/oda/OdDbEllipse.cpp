/*
 * Stores an ellipse as centre, major-axis vector, minor-to-major ratio and start and end angles,
 * and reads and writes them through the AcDbEllipse field table. Extents are the box of the whole
 * ellipse in the XY plane. Placements go through OdGePlacement: uneven X and Y scale is accepted
 * for extents, bounded by a circle, but refused by transformBy.
 */
#include "platform/oda/OdDbEllipse.h"
#include "platform/oda/OdDxfFields.h"
#include <cmath>

template <> struct OdDxfFieldsOf<OdDbEllipse> {
    using F = OdDxfField<OdDbEllipse>;
    // Group codes 10, 11, 210 and 40 to 42 map onto the members, and the same table drives both
    // dxfInTag and dxfOutFields.
    static constexpr OdDxfFields kEllipse{"AcDbEllipse", std::array{
        F::point(10, &OdDbEllipse::m_center),
        F::vector(11, &OdDbEllipse::m_majorAxis),
        F::vector(210, &OdDbEllipse::m_normal),
        F::real(40, &OdDbEllipse::m_ratio),
        F::real(41, &OdDbEllipse::m_start),
        F::real(42, &OdDbEllipse::m_end)}};
};

void OdDbEllipse::set(const OdGePoint3d& center, const OdGeVector3d& majorAxis, double radiusRatio, double startAngle, double endAngle)
{
    // Throws unless open for write; the normal is left as it was.
    assertWriteEnabled();
    m_center = center;
    m_majorAxis = majorAxis;
    m_ratio = radiusRatio;
    m_start = startAngle;
    m_end = endAngle;
}

namespace {
// The box of a whole ellipse: half axes a (major) and b (minor).
void addEllipseBox(const OdGePoint3d& center, const OdGeVector3d& majorAxis, double ratio, OdGeExtents3d& extents)
{
    const double a = majorAxis.length();
    const double b = a * ratio;
    // These are the half-widths of a rotated ellipse's box. With a = 2, ratio 0.5 (b = 1) and the
    // major axis along Y (angle 90°), dx = sqrt(0 + 1) = 1 and dy = sqrt(4 + 0) = 2. Start and end
    // angles are not used, so an arc gets the box of its full ellipse, and z is the centre's only.
    const double angle = std::atan2(majorAxis.y, majorAxis.x);
    const double dx = std::sqrt(std::pow(a * std::cos(angle), 2) + std::pow(b * std::sin(angle), 2));
    const double dy = std::sqrt(std::pow(a * std::sin(angle), 2) + std::pow(b * std::cos(angle), 2));
    extents.addPoint({center.x - dx, center.y - dy, center.z});
    extents.addPoint({center.x + dx, center.y + dy, center.z});
}
}

bool OdDbEllipse::getGeomExtents(OdGeExtents3d& extents) const
{
    addEllipseBox(m_center, m_majorAxis, m_ratio, extents);
    return true;
}

bool OdDbEllipse::addPlacedExtents(const OdGePlacement& placement, OdGeExtents3d& extents) const
{
    const OdGePoint3d c = placement.apply(m_center);
    const double sx = std::abs(placement.scale.sx), sy = std::abs(placement.scale.sy);
    // Equal absolute scales keep the same ratio, so the placed major axis can be boxed directly.
    if (std::abs(sx - sy) <= 1e-9) {
        addEllipseBox(c, placement.applyToVector(m_majorAxis), m_ratio, extents);
        return true;
    }
    // scaled unevenly it is another ellipse: the circle around it bounds it
    const double r = m_majorAxis.length() * std::max(sx, sy);
    extents.addPoint({c.x - r, c.y - r, c.z});
    extents.addPoint({c.x + r, c.y + r, c.z});
    return true;
}

bool OdDbEllipse::transformBy(const OdGePlacement& placement)
{
    assertWriteEnabled();
    // Refuses, changing nothing, when the absolute X and Y scales differ by more than 1e-9;
    // otherwise only centre and major axis are placed, and ratio, angles and normal are kept.
    if (std::abs(std::abs(placement.scale.sx) - std::abs(placement.scale.sy)) > 1e-9)
        return false;
    m_center = placement.apply(m_center);
    m_majorAxis = placement.applyToVector(m_majorAxis);
    return true;
}

bool OdDbEllipse::dxfInTag(const OdDxfTag& tag, OdDxfIn& in) { return odDxfInField<OdDxfFieldsOf<OdDbEllipse>::kEllipse>(*this, tag, in); }

void OdDbEllipse::dxfOutFields(OdDxfOut& out) const
{
    // The common entity fields go first, then the ellipse subclass fields, then the extra tags
    // kept with the object.
    OdDbEntity::dxfOutFields(out);
    odDxfOutFields<OdDxfFieldsOf<OdDbEllipse>::kEllipse>(*this, out);
    out.raw(extraTags());
}
