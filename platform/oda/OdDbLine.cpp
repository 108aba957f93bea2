/*
 * Stores a segment as two points with a thickness and a normal, and reads and writes them through
 * the AcDbLine field table. It bounds and places the segment by its two end points.
 */
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDxfFields.h"

template <> struct OdDxfFieldsOf<OdDbLine> {
    using F = OdDxfField<OdDbLine>;
    static constexpr OdDxfFields kLine{"AcDbLine", std::array{
        F::real(39, &OdDbLine::m_thickness, OdDxfWrite::kUnlessDefault),
        F::point(10, &OdDbLine::m_start),
        F::point(11, &OdDbLine::m_end),
        F::normal(210, &OdDbLine::m_normal)}};
};

void OdDbLine::setStartPoint(const OdGePoint3d& p) { assertWriteEnabled(); m_start = p; }
void OdDbLine::setEndPoint(const OdGePoint3d& p) { assertWriteEnabled(); m_end = p; }
void OdDbLine::setThickness(double thickness) { assertWriteEnabled(); m_thickness = thickness; }
void OdDbLine::setNormal(const OdGeVector3d& normal) { assertWriteEnabled(); m_normal = normal; }

bool OdDbLine::getGeomExtents(OdGeExtents3d& extents) const
{
    // Only the end points go in; the thickness along the normal does not widen the box.
    extents.addPoint(m_start);
    extents.addPoint(m_end);
    return true;
}

bool OdDbLine::addPlacedExtents(const OdGePlacement& placement, OdGeExtents3d& extents) const
{
    // Placing the two ends directly gives a tight box, instead of the eight placed corners that
    // the base class would add.
    extents.addPoint(placement.apply(m_start));
    extents.addPoint(placement.apply(m_end));
    return true;
}

bool OdDbLine::transformBy(const OdGePlacement& placement)
{
    assertWriteEnabled();
    // The normal and thickness are kept as they are; any placement is accepted, so this always
    // returns true.
    m_start = placement.apply(m_start);
    m_end = placement.apply(m_end);
    return true;
}

bool OdDbLine::dxfInTag(const OdDxfTag& tag, OdDxfIn& in) { return odDxfInField<OdDxfFieldsOf<OdDbLine>::kLine>(*this, tag, in); }

void OdDbLine::dxfOutFields(OdDxfOut& out) const
{
    OdDbEntity::dxfOutFields(out);
    odDxfOutFields<OdDxfFieldsOf<OdDbLine>::kLine>(*this, out);
    out.raw(extraTags());
}
