/*
 * Declares the line entity with its getters and write-checked setters. By default both points are
 * the origin, the normal is the Z axis and the thickness is 0.
 */
#pragma once
// A straight line segment.
#include "platform/oda/OdDbEntity.h"

class OdDbLine : public OdDbEntity {
    ODDB_DECLARE_MEMBERS(OdDbLine, "LINE")
    ODDB_DXF_FIELDS(OdDbLine)
public:
    OdGePoint3d startPoint() const { return m_start; }   // 10
    void setStartPoint(const OdGePoint3d& p);
    OdGePoint3d endPoint() const { return m_end; }       // 11
    void setEndPoint(const OdGePoint3d& p);
    double thickness() const { return m_thickness; }     // 39, along the normal
    void setThickness(double thickness);
    OdGeVector3d normal() const { return m_normal; }     // 210, the extrusion direction
    void setNormal(const OdGeVector3d& normal);

    bool getGeomExtents(OdGeExtents3d& extents) const override;
    bool addPlacedExtents(const OdGePlacement& placement, OdGeExtents3d& extents) const override;
    bool transformBy(const OdGePlacement& placement) override;
    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;

private:
    OdGePoint3d m_start, m_end;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis();
    // At 0 the thickness is left out of DXF output, since code 39 is written only when it differs
    // from its default.
    double m_thickness = 0;
};
using OdDbLinePtr = OdSmartPtr<OdDbLine>;
