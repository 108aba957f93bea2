/*
 * Implements the circle's geometry and DXF handling. Extents are a square around the centre;
 * placed extents and transforms map the centre and scale the radius. A field table covers codes
 * 39, 10, 40 and 210, written under AcDbCircle.
 */
#include "platform/oda/OdDbCircle.h"
#include "platform/oda/OdDxfFields.h"
#include <cmath>

template <> struct OdDxfFieldsOf<OdDbCircle> {
    using F = OdDxfField<OdDbCircle>;
    static constexpr OdDxfFields kCircle{"AcDbCircle", std::array{
        F::real(39, &OdDbCircle::m_thickness, OdDxfWrite::kUnlessDefault),
        F::point(10, &OdDbCircle::m_center),
        F::real(40, &OdDbCircle::m_radius),
        F::normal(210, &OdDbCircle::m_normal)}};
};

void OdDbCircle::setCenter(const OdGePoint3d& p) { assertWriteEnabled(); m_center = p; }
void OdDbCircle::setRadius(double radius) { assertWriteEnabled(); m_radius = radius; }

bool OdDbCircle::getGeomExtents(OdGeExtents3d& extents) const
{
    // Example: centre (1, 2, 0) and radius 3 give the box from (-2, -1, 0) to (4, 5, 0).
    extents.addPoint({m_center.x - m_radius, m_center.y - m_radius, m_center.z});
    extents.addPoint({m_center.x + m_radius, m_center.y + m_radius, m_center.z});
    return true;
}

bool OdDbCircle::addPlacedExtents(const OdGePlacement& placement, OdGeExtents3d& extents) const
{
    // the larger scale keeps the box around the curve when the scales differ
    const OdGePoint3d c = placement.apply(m_center);
    // Example: radius 1 placed with scales 2 and 0.5 gives a half-width of 2.
    const double r = m_radius * std::max(std::abs(placement.scale.sx), std::abs(placement.scale.sy));
    extents.addPoint({c.x - r, c.y - r, c.z});
    extents.addPoint({c.x + r, c.y + r, c.z});
    return true;
}

bool OdDbCircle::transformBy(const OdGePlacement& placement)
{
    assertWriteEnabled();
    // a circle stays a circle only under uniform scaling
    if (std::abs(std::abs(placement.scale.sx) - std::abs(placement.scale.sy)) > 1e-9)
        return false;
    m_center = placement.apply(m_center);
    // A mirrored scale of -2 still doubles the radius. A refused transform leaves the circle
    // unchanged and makes a block reference's explode omit it.
    m_radius *= std::abs(placement.scale.sx);
    return true;
}

bool OdDbCircle::dxfInTag(const OdDxfTag& tag, OdDxfIn& in) { return odDxfInField<OdDxfFieldsOf<OdDbCircle>::kCircle>(*this, tag, in); }

void OdDbCircle::dxfOutFields(OdDxfOut& out) const
{
    OdDbEntity::dxfOutFields(out);
    odDxfOutFields<OdDxfFieldsOf<OdDbCircle>::kCircle>(*this, out);
    out.raw(extraTags());
}
