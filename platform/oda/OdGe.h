#pragma once
// Plain geometry values of the drawing database.
#include <algorithm>
#include <cmath>

struct OdGeVector3d {
    double x = 0, y = 0, z = 0;
    static OdGeVector3d kZAxis() { return {0, 0, 1}; }
    double length() const { return std::sqrt(x * x + y * y + z * z); }
    bool operator==(const OdGeVector3d&) const = default;
};

struct OdGePoint3d {
    double x = 0, y = 0, z = 0;
    OdGePoint3d operator+(const OdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    OdGeVector3d operator-(const OdGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    bool operator==(const OdGePoint3d&) const = default;
};

struct OdGeScale3d {
    double sx = 1, sy = 1, sz = 1;
    bool operator==(const OdGeScale3d&) const = default;
};

// The axes of the object coordinate system of an extrusion direction (normal), by
// the arbitrary-axis rule: planar entities (arcs, lightweight polylines) keep their
// points in it. A zero normal gives the world axes.
struct OdGeObjectSystem {
    OdGeVector3d xAxis{1, 0, 0}, yAxis{0, 1, 0}, zAxis{0, 0, 1};

    static OdGeObjectSystem of(const OdGeVector3d& normal)
    {
        const double length = normal.length();
        if (length == 0)
            return {};
        const OdGeVector3d n{normal.x / length, normal.y / length, normal.z / length};
        const auto cross = [](const OdGeVector3d& u, const OdGeVector3d& v) {
            return OdGeVector3d{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        };
        // Near the Z axis the X axis is taken from world Y, elsewhere from world Z.
        const double limit = 1.0 / 64;
        OdGeVector3d ax = std::abs(n.x) < limit && std::abs(n.y) < limit ? cross({0, 1, 0}, n) : cross({0, 0, 1}, n);
        const double axLength = ax.length();
        ax = {ax.x / axLength, ax.y / axLength, ax.z / axLength};
        return {ax, cross(n, ax), n};
    }
    OdGePoint3d toWorld(const OdGePoint3d& p) const
    {
        return {xAxis.x * p.x + yAxis.x * p.y + zAxis.x * p.z, xAxis.y * p.x + yAxis.y * p.y + zAxis.y * p.z,
                xAxis.z * p.x + yAxis.z * p.y + zAxis.z * p.z};
    }
};

// A planar placement: p' = position + rotate(scale * (p - base)). Block references
// place their definitions with it; explode and extents use it.
struct OdGePlacement {
    OdGePoint3d base;
    OdGePoint3d position;
    OdGeScale3d scale;
    double rotation = 0;   // radians about Z

    OdGePoint3d apply(const OdGePoint3d& p) const
    {
        const double x = (p.x - base.x) * scale.sx, y = (p.y - base.y) * scale.sy;
        const double c = std::cos(rotation), s = std::sin(rotation);
        return {position.x + x * c - y * s, position.y + x * s + y * c, position.z + (p.z - base.z) * scale.sz};
    }
    OdGeVector3d applyToVector(const OdGeVector3d& v) const
    {
        const double x = v.x * scale.sx, y = v.y * scale.sy;
        const double c = std::cos(rotation), s = std::sin(rotation);
        return {x * c - y * s, x * s + y * c, v.z * scale.sz};
    }
    // Placement of a nested placement inside this one (uniform-scale composition).
    OdGePlacement compose(const OdGePlacement& inner) const
    {
        OdGePlacement r;
        r.base = inner.base;
        r.position = apply(inner.position);
        r.scale = {scale.sx * inner.scale.sx, scale.sy * inner.scale.sy, scale.sz * inner.scale.sz};
        r.rotation = rotation + inner.rotation;
        return r;
    }
};

struct OdGeExtents3d {
    OdGePoint3d minPoint{1e300, 1e300, 1e300};
    OdGePoint3d maxPoint{-1e300, -1e300, -1e300};
    bool isValidExtents() const { return minPoint.x <= maxPoint.x; }
    void addPoint(const OdGePoint3d& p)
    {
        minPoint = {std::min(minPoint.x, p.x), std::min(minPoint.y, p.y), std::min(minPoint.z, p.z)};
        maxPoint = {std::max(maxPoint.x, p.x), std::max(maxPoint.y, p.y), std::max(maxPoint.z, p.z)};
    }
    void addExt(const OdGeExtents3d& e)
    {
        if (e.isValidExtents()) { addPoint(e.minPoint); addPoint(e.maxPoint); }
    }
};
