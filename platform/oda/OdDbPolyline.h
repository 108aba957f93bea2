#pragma once
// A lightweight polyline: planar vertices with bulges and widths.
#include "platform/oda/OdDbEntity.h"
#include <span>

class OdDbPolyline final : public OdDbEntity {
    ODDB_DECLARE_MEMBERS(OdDbPolyline, "LWPOLYLINE")
    ODDB_DXF_FIELDS(OdDbPolyline)
public:
    struct Vertex {
        double x = 0, y = 0;
        double startWidth = 0, endWidth = 0, bulge = 0;   // 40, 41, 42
    };
    unsigned numVerts() const { return unsigned(m_vertices.size()); }
    OdGePoint3d getPointAt(unsigned index) const;   // elevation as z
    std::span<const Vertex> vertices() const { return m_vertices; }
    void addVertexAt(unsigned index, double x, double y, double bulge = 0);
    bool isClosed() const { return m_flags & 1; }   // 70 bit 1
    void setClosed(bool closed);
    double elevation() const { return m_elevation; } // 38
    void setElevation(double elevation);
    double constantWidth() const { return m_constantWidth; }   // 43
    OdGeVector3d normal() const { return m_normal; }           // 210; vertices are in its object coordinates

    bool getGeomExtents(OdGeExtents3d& extents) const override;
    bool addPlacedExtents(const OdGePlacement& placement, OdGeExtents3d& extents) const override;
    bool transformBy(const OdGePlacement& placement) override;
    // Its segments: lines for straight ones, arcs (ARC kept as tags, like a read one) for
    // bulged ones, with its common properties, elevation, normal and thickness; widths
    // are lost. False when it has no segment of any length.
    bool explode(std::vector<OdDbEntityPtr>& entities) const override;
    bool dxfOutR12(OdDxfOut& out, uint64_t& nextHandle) const override;
    uint64_t dxfR12HandleCount() const override { return m_vertices.size() + 1; }
    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;

private:
    void useArena(OdDbObjectArena& arena) override;
    OdDbArenaVector<Vertex> m_vertices;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis();
    double m_elevation = 0, m_thickness = 0, m_constantWidth = 0;
    int m_flags = 0;
    bool m_hasConstantWidth = false;
};
using OdDbPolylinePtr = OdSmartPtr<OdDbPolyline>;
