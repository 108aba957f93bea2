/*
 * Declares the circle entity with centre, radius, normal and thickness, and the overrides through
 * which block extents, explode, and DXF reading and writing reach it.
 */
#pragma once
// A circle.
#include "platform/oda/OdDbEntity.h"

class OdDbCircle : public OdDbEntity {
    ODDB_DECLARE_MEMBERS(OdDbCircle, "CIRCLE")
    ODDB_DXF_FIELDS(OdDbCircle)
public:
    OdGePoint3d center() const { return m_center; }   // 10
    void setCenter(const OdGePoint3d& p);
    double radius() const { return m_radius; }        // 40
    void setRadius(double radius);
    OdGeVector3d normal() const { return m_normal; }  // 210; the centre is in its object coordinates

    bool getGeomExtents(OdGeExtents3d& extents) const override;
    bool addPlacedExtents(const OdGePlacement& placement, OdGeExtents3d& extents) const override;
    bool transformBy(const OdGePlacement& placement) override;
    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;

private:
    OdGePoint3d m_center;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis();
    // The thickness has no accessor here; it is read and written only through DXF code 39.
    double m_radius = 0, m_thickness = 0;
};
using OdDbCirclePtr = OdSmartPtr<OdDbCircle>;
