/*
 * A lightweight polyline: 2D vertices with bulges at one elevation, in the object coordinates of
 * m_normal. Reading splits the tags between a hand-written switch (vertex count, constant width
 * and per-vertex codes) and the field tables for the rest. Writing puts the count, then the
 * table's values, then the vertices, then the normal. explode turns the segments into LINE
 * entities and raw ARC entities. dxfOutR12 writes the POLYLINE, VERTEX, SEQEND form, taking new
 * handles from the caller's counter.
 */
#include "platform/oda/OdDbPolyline.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbRawEntity.h"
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

// at throws std::out_of_range for an index past the end; z is the elevation shared by all
// vertices.
OdGePoint3d OdDbPolyline::getPointAt(unsigned index) const
{
    const Vertex& v = m_vertices.at(index);
    return {v.x, v.y, m_elevation};
}

void OdDbPolyline::useArena(OdDbObjectArena& arena)
{
    OdDbEntity::useArena(arena);
    // Replaces the vertex list with an empty one on the arena, dropping any vertices already held,
    // so this must happen before vertices are read.
    m_vertices = OdDbArenaVector<Vertex>(OdDbArenaAllocator<Vertex>(arena));
}

void OdDbPolyline::addVertexAt(unsigned index, double x, double y, double bulge)
{
    assertWriteEnabled();
    Vertex v;
    v.x = x;
    v.y = y;
    v.bulge = bulge;
    // An index at or past the end appends the vertex.
    m_vertices.insert(m_vertices.begin() + std::min<size_t>(index, m_vertices.size()), v);
}

void OdDbPolyline::setClosed(bool closed) { assertWriteEnabled(); m_flags = closed ? m_flags | 1 : m_flags & ~1; }
void OdDbPolyline::setElevation(double elevation) { assertWriteEnabled(); m_elevation = elevation; }

bool OdDbPolyline::getGeomExtents(OdGeExtents3d& extents) const
{
    for (unsigned i = 0; i < numVerts(); ++i)
        extents.addPoint(getPointAt(i));
    // False when there are no vertices; the extents are then left as given.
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
    // A negative scale on exactly one axis reverses the turning direction, so every bulge changes
    // sign.
    const bool mirrored = (placement.scale.sx < 0) != (placement.scale.sy < 0);
    // The check runs before any vertex is touched, so a refused placement leaves the polyline
    // unchanged.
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
    // The new elevation is the z of the transformed point above the origin.
    m_elevation = placement.apply({0, 0, m_elevation}).z;
    return true;
}

namespace {

// An angle in degrees from 0 up to 360, as DXF gives an arc's.
double degreesOf(double radians)
{
    // Example: -pi/2 radians gives -90 from fmod, then 270.
    double degrees = std::fmod(radians * (180 / M_PI), 360);
    if (degrees < 0)
        degrees += 360;
    return degrees + 0.0;   // no "-0"
}

} // namespace

bool OdDbPolyline::explode(std::vector<OdDbEntityPtr>& entities) const
{
    const size_t count = m_vertices.size();
    // A closed polyline with n vertices has n segments, the last one back to the first; an open
    // one has n - 1. The max keeps an empty open polyline at 0 segments instead of wrapping
    // around.
    const size_t segments = isClosed() ? count : std::max<size_t>(count, 1) - 1;
    const OdGeObjectSystem system = OdGeObjectSystem::of(m_normal);
    std::vector<OdDbEntityPtr> parts;
    for (size_t i = 0; i < segments; ++i) {
        const Vertex& from = m_vertices[i];
        const Vertex& to = m_vertices[(i + 1) % count];
        if (from.x == to.x && from.y == to.y)
            continue;   // a segment of no length draws nothing
        if (from.bulge == 0) {
            // a line's points are in world coordinates
            auto line = OdDbLine::createObject();
            takeCommonPart(*line, *this);
            // Vertices are in object coordinates, so the system converts them to world points.
            line->setStartPoint(system.toWorld({from.x, from.y, m_elevation}));
            line->setEndPoint(system.toWorld({to.x, to.y, m_elevation}));
            line->setThickness(m_thickness);
            line->setNormal(m_normal);
            parts.push_back(line);
            continue;
        }
        // The bulge is the tangent of a quarter of the arc's angle, positive when it turns
        // counter-clockwise; the centre lies off the chord's middle, on its left for a bulge
        // from 0 to 1. An arc has the polyline's object coordinates, and runs counter-clockwise.
        const double b = from.bulge, dx = to.x - from.x, dy = to.y - from.y;
        // offset is the centre's distance from the chord's midpoint, measured in chord lengths.
        // Example: b = 1, a half circle, gives offset 0, so the centre is the midpoint.
        const double chord = std::hypot(dx, dy), offset = (1 - b * b) / (4 * b);
        // (-dy, dx) points to the left of the chord, so a bulge between 0 and 1 puts the centre on
        // the left.
        const double cx = (from.x + to.x) / 2 - dy * offset, cy = (from.y + to.y) / 2 + dx * offset;
        const double fromAngle = std::atan2(from.y - cy, from.x - cx), toAngle = std::atan2(to.y - cy, to.x - cx);
        auto arc = OdDbRawEntity::createObject(QStringLiteral("ARC"));
        takeCommonPart(*arc, *this);
        OdDbRawTags& tags = arc->extraTags();   // as the reader keeps a read ARC's
        tags.append(100, "AcDbCircle");
        if (m_thickness != 0)
            tags.appendReal(39, m_thickness);
        tags.appendReal(10, cx);
        tags.appendReal(20, cy);
        tags.appendReal(30, m_elevation);
        // Radius from chord and bulge. Example: b = 1 gives chord * 2 / 4, half the chord, as a
        // half circle needs.
        tags.appendReal(40, chord * (1 + b * b) / (4 * std::abs(b)));
        if (!(m_normal == OdGeVector3d::kZAxis())) {
            tags.appendReal(210, m_normal.x);
            tags.appendReal(220, m_normal.y);
            tags.appendReal(230, m_normal.z);
        }
        tags.append(100, "AcDbArc");
        // A negative bulge turns clockwise, so start and end swap to keep the arc
        // counter-clockwise.
        tags.appendReal(50, degreesOf(b > 0 ? fromAngle : toAngle));
        tags.appendReal(51, degreesOf(b > 0 ? toAngle : fromAngle));
        parts.push_back(arc);
    }
    // No segment had any length; entities is left as it was and false is returned.
    if (parts.empty())
        return false;
    entities.insert(entities.end(), parts.begin(), parts.end());
    return true;
}

// R12 has no lightweight polyline: the same shape as POLYLINE, VERTEX ..., SEQEND.
bool OdDbPolyline::dxfOutR12(OdDxfOut& out, uint64_t& nextHandle) const
{
    out.text(0, "POLYLINE");
    out.handle(5, handle());
    out.layerName(8, layer());
    if (colorIndex() != OdDbEntity::kColorByLayer)
        out.integer(62, colorIndex());
    // 66 set to 1 says that vertices follow the POLYLINE.
    out.integer(66, 1);
    // Only the elevation goes in the POLYLINE's point; widths, thickness and normal are not
    // written in this form.
    out.point(10, {0, 0, m_elevation});
    out.integer(70, isClosed() ? 1 : 0);
    for (const auto& v : m_vertices) {
        out.text(0, "VERTEX");
        // nextHandle advances once per vertex and once more for the SEQEND, so the caller's next
        // handle comes after all of them.
        out.handle(5, OdDbHandle(nextHandle++));
        out.layerName(8, layer());
        out.point(10, {v.x, v.y, m_elevation});
        if (v.bulge != 0)
            out.real(42, v.bulge);
    }
    out.text(0, "SEQEND");
    out.handle(5, OdDbHandle(nextHandle++));
    out.layerName(8, layer());
    return true;
}

bool OdDbPolyline::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    switch (tag.code) {
    // The count only reserves space; vertices are made by their 10 codes. It is clamped to between
    // 0 and 1048576, so a negative or very large count cannot ask for huge memory.
    case 90: m_vertices.reserve(size_t(std::clamp<int64_t>(in.integer(tag), 0, 1 << 20))); return true;
    // Records that 43 was present, so it is written back even when its value is 0.
    case 43: m_constantWidth = in.real(tag); m_hasConstantWidth = true; return true;
    // Each 10 starts a new vertex; the 20, 40, 41 and 42 that follow fill in that vertex.
    case 10: m_vertices.emplace_back(); m_vertices.back().x = in.real(tag); return true;
    }
    if (odDxfInField<OdDxfFieldsOf<OdDbPolyline>::kPolyline>(*this, tag, in) || odDxfInField<OdDxfFieldsOf<OdDbPolyline>::kAfterVertices>(*this, tag, in))
        return true;
    // Per-vertex codes that come before any 10 are not interpreted here.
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
    // The count goes between the subclass marker and the table's values, where the reader expects
    // it.
    out.integer(90, int64_t(m_vertices.size()));
    odDxfOutFieldValues<OdDxfFieldsOf<OdDbPolyline>::kPolyline>(*this, out);
    for (const auto& v : m_vertices) {
        out.point2d(10, v.x, v.y);
        // Widths are written as a pair, and only when either of them is non-zero.
        if (v.startWidth != 0 || v.endWidth != 0) {
            out.real(40, v.startWidth);
            out.real(41, v.endWidth);
        }
        if (v.bulge != 0)
            out.real(42, v.bulge);
    }
    // The normal comes after the vertices, matching the order in which the reader takes it.
    odDxfOutFields<OdDxfFieldsOf<OdDbPolyline>::kAfterVertices>(*this, out);
    out.raw(extraTags());
}
