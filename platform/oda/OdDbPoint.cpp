/*
 * Gives the POINT entity its DXF field table and its geometry. AcDbPoint fields are read and
 * written by the generic field helpers from kPoint, after the entity's common fields. The extents
 * are the single position, and a placement moves only the position; the normal, thickness and
 * angle are left unchanged.
 */
#include "platform/oda/OdDbPoint.h"
#include "platform/oda/OdDxfFields.h"

template <> struct OdDxfFieldsOf<OdDbPoint> {
    using F = OdDxfField<OdDbPoint>;
    // Thickness and angle are written only when they differ from their default of zero.
    static constexpr OdDxfFields kPoint{"AcDbPoint", std::array{
        F::point(10, &OdDbPoint::m_position),
        F::real(39, &OdDbPoint::m_thickness, OdDxfWrite::kUnlessDefault),
        F::normal(210, &OdDbPoint::m_normal),
        // the angle of the X axis for the point's display, kept as the file gives it
        F::real(50, &OdDbPoint::m_angle, OdDxfWrite::kUnlessDefault)}};
};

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

bool OdDbPoint::dxfInTag(const OdDxfTag& tag, OdDxfIn& in) { return odDxfInField<OdDxfFieldsOf<OdDbPoint>::kPoint>(*this, tag, in); }

void OdDbPoint::dxfOutFields(OdDxfOut& out) const
{
    OdDbEntity::dxfOutFields(out);
    odDxfOutFields<OdDxfFieldsOf<OdDbPoint>::kPoint>(*this, out);
    // Tags the class did not interpret are written back after its own fields, so they survive
    // reading and writing again.
    out.raw(extraTags());
}
