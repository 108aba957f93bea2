/*
 * Declares the POINT entity: a position, plus a normal, thickness and display angle kept from DXF.
 * Only the position has accessors; the rest only passes through the field table.
 */
#pragma once
// A point entity.
#include "platform/oda/OdDbEntity.h"

class OdDbPoint : public OdDbEntity {
    ODDB_DECLARE_MEMBERS(OdDbPoint, "POINT")
    ODDB_DXF_FIELDS(OdDbPoint)
public:
    OdGePoint3d position() const { return m_position; }   // 10
    void setPosition(const OdGePoint3d& p);

    bool getGeomExtents(OdGeExtents3d& extents) const override;
    bool transformBy(const OdGePlacement& placement) override;
    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;

private:
    OdGePoint3d m_position;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis();
    double m_thickness = 0, m_angle = 0;
};
using OdDbPointPtr = OdSmartPtr<OdDbPoint>;
