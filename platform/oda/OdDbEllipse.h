/*
 * Declares the ellipse entity with plain getters, one setter for all of its geometry, and
 * overrides for extents, transformation and DXF. By default it is a full unit circle at the
 * origin: major axis (1,0,0), ratio 1, and angles from 0 to a full turn (2π).
 */
#pragma once
// An ellipse or elliptical arc.
#include "platform/oda/OdDbEntity.h"

class OdDbEllipse : public OdDbEntity {
    ODDB_DECLARE_MEMBERS(OdDbEllipse, "ELLIPSE")
    ODDB_DXF_FIELDS(OdDbEllipse)
public:
    OdGePoint3d center() const { return m_center; }          // 10
    OdGeVector3d majorAxis() const { return m_majorAxis; }   // 11, relative to the centre
    double radiusRatio() const { return m_ratio; }           // 40
    double startAngle() const { return m_start; }            // 41
    double endAngle() const { return m_end; }                // 42
    OdGeVector3d normal() const { return m_normal; }         // 210; the minor axis is normal x major
    // The default angles span a full turn, which gives a closed ellipse.
    void set(const OdGePoint3d& center, const OdGeVector3d& majorAxis, double radiusRatio,
             double startAngle = 0, double endAngle = 6.283185307179586);

    bool getGeomExtents(OdGeExtents3d& extents) const override;
    bool addPlacedExtents(const OdGePlacement& placement, OdGeExtents3d& extents) const override;
    bool transformBy(const OdGePlacement& placement) override;
    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;

private:
    OdGePoint3d m_center;
    OdGeVector3d m_majorAxis{1, 0, 0};
    OdGeVector3d m_normal = OdGeVector3d::kZAxis();
    // The ratio scales the major axis length to the minor one; the extents code uses b = a *
    // ratio.
    double m_ratio = 1, m_start = 0, m_end = 6.283185307179586;
};
using OdDbEllipsePtr = OdSmartPtr<OdDbEllipse>;
