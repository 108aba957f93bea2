#include "platform/oda/OdDbPolyline.h"
#include "platform/oda/OdDxfFields.h"

template <> struct OdDxfFieldsOf<OdDbPolyline> {
    using F = OdDxfField<OdDbPolyline>;
    // the vertex count (90) comes between the marker and these; the vertices follow
    static constexpr OdDxfFields kPolyline{"AcDbPolyline", std::array{
        F::integer(70, &OdDbPolyline::m_flags),
        // written when the file gave it, whatever its value
        F::real(43, &OdDbPolyline::m_constantWidth).onlyIf([](const OdDbPolyline& p) { return p.m_hasConstantWidth; }),
        F::real(38, &OdDbPolyline::m_elevation, OdDxfWrite::kUnlessDefault),
        F::real(39, &OdDbPolyline::m_thickness, OdDxfWrite::kUnlessDefault)}};
    static constexpr OdDxfFields kAfterVertices{nullptr, std::array{
        F::normal(210, &OdDbPolyline::m_normal)}};
};
#include <algorithm>

OdGePoint3d OdDbPolyline::getPointAt(unsigned index) const
{
    const Vertex& v = m_vertices.at(index);
    return {v.x, v.y, m_elevation};
}

void OdDbPolyline::useArena(OdDbObjectArena& arena)
{
    OdDbEntity::useArena(arena);
    m_vertices = OdDbArenaVector<Vertex>(OdDbArenaAllocator<Vertex>(arena));
}

void OdDbPolyline::addVertexAt(unsigned index, double x, double y, double bulge)
{
    assertWriteEnabled();
    Vertex v;
    v.x = x;
    v.y = y;
    v.bulge = bulge;
    m_vertices.insert(m_vertices.begin() + std::min<size_t>(index, m_vertices.size()), v);
}

void OdDbPolyline::setClosed(bool closed) { assertWriteEnabled(); m_flags = closed ? m_flags | 1 : m_flags & ~1; }
void OdDbPolyline::setElevation(double elevation) { assertWriteEnabled(); m_elevation = elevation; }

bool OdDbPolyline::getGeomExtents(OdGeExtents3d& extents) const
{
    for (unsigned i = 0; i < numVerts(); ++i)
        extents.addPoint(getPointAt(i));
    return !m_vertices.empty();
}

bool OdDbPolyline::addPlacedExtents(const OdGePlacement& placement, OdGeExtents3d& extents) const
{
    for (unsigned i = 0; i < numVerts(); ++i)
        extents.addPoint(placement.apply(getPointAt(i)));
    return !m_vertices.empty();
}

bool OdDbPolyline::transformBy(const OdGePlacement& placement)
{
    assertWriteEnabled();
    const bool mirrored = (placement.scale.sx < 0) != (placement.scale.sy < 0);
    if (std::abs(std::abs(placement.scale.sx) - std::abs(placement.scale.sy)) > 1e-9
        && std::any_of(m_vertices.begin(), m_vertices.end(), [](const Vertex& v) { return v.bulge != 0; }))
        return false;   // arcs do not survive non-uniform scaling
    for (auto& v : m_vertices) {
        const OdGePoint3d p = placement.apply({v.x, v.y, m_elevation});
        v.x = p.x;
        v.y = p.y;
        if (mirrored)
            v.bulge = -v.bulge;
    }
    m_elevation = placement.apply({0, 0, m_elevation}).z;
    return true;
}

bool OdDbPolyline::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    switch (tag.code) {
    case 90: m_vertices.reserve(size_t(std::clamp<int64_t>(in.integer(tag), 0, 1 << 20))); return true;
    case 43: m_constantWidth = in.real(tag); m_hasConstantWidth = true; return true;
    case 10: m_vertices.emplace_back(); m_vertices.back().x = in.real(tag); return true;
    }
    if (odDxfInField<OdDxfFieldsOf<OdDbPolyline>::kPolyline>(*this, tag, in) || odDxfInField<OdDxfFieldsOf<OdDbPolyline>::kAfterVertices>(*this, tag, in))
        return true;
    if (m_vertices.empty())
        return false;
    switch (tag.code) {
    case 20: m_vertices.back().y = in.real(tag); return true;
    case 40: m_vertices.back().startWidth = in.real(tag); return true;
    case 41: m_vertices.back().endWidth = in.real(tag); return true;
    case 42: m_vertices.back().bulge = in.real(tag); return true;
    case 91: return true;   // vertex identifier, not kept
    }
    return false;
}

void OdDbPolyline::dxfOutFields(OdDxfOut& out) const
{
    OdDbEntity::dxfOutFields(out);
    out.subclass(OdDxfFieldsOf<OdDbPolyline>::kPolyline.subclass);
    out.integer(90, int64_t(m_vertices.size()));
    odDxfOutFieldValues<OdDxfFieldsOf<OdDbPolyline>::kPolyline>(*this, out);
    for (const auto& v : m_vertices) {
        out.point2d(10, v.x, v.y);
        if (v.startWidth != 0 || v.endWidth != 0) {
            out.real(40, v.startWidth);
            out.real(41, v.endWidth);
        }
        if (v.bulge != 0)
            out.real(42, v.bulge);
    }
    odDxfOutFields<OdDxfFieldsOf<OdDbPolyline>::kAfterVertices>(*this, out);
    out.raw(extraTags());
}
