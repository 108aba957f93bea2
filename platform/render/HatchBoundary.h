#pragma once
// The boundary of a hatch, read from its tags: loops of edges, or polyline loops
// with bulges, in the hatch's object coordinates.
#include "platform/oda/OdDbTypedValue.h"
#include "platform/render/Affine2d.h"

#include <optional>
#include <vector>

namespace render {

struct HatchEdge {
    enum class Kind { Line, Arc } kind = Kind::Line;
    std::vector<Point2d> points;              // Line: the points in order (a spline: points along its curve)
    Point2d center, major, minor;              // Arc: c + major cos t + minor sin t
    double startParameter = 0, endParameter = 0;
};

struct HatchVertex {
    Point2d p;
    double bulge = 0;
};

struct HatchLoop {
    std::vector<HatchVertex> polyline;   // a polyline loop, closed
    std::vector<HatchEdge> edges;        // otherwise its edges
};

struct HatchBoundary {
    bool solid = false;   // filled, not patterned
    std::vector<HatchLoop> loops;
};

// None when the tags do not hold a boundary in the order DXF writes it.
std::optional<HatchBoundary> ReadHatchBoundary(const OdDbTypedValues& tags);

}  // namespace render
