#pragma once
// A plane affine map p' = (a c; b d) p + (e, f), the drawing's X/Y plane as the
// renderer sees it: block references compose these, and entities drawn in their own
// coordinate system (an extrusion direction other than +Z) map through one too.
#include "platform/oda/OdGe.h"

#include <cmath>

namespace render {

// Radians in a degree: the drawing's angles are in degrees.
inline constexpr double kDegree = M_PI / 180;

struct Point2d {
    double x = 0, y = 0;
};

struct Affine2d {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine2d translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine2d rotation(double angle)
    {
        const double cs = std::cos(angle), sn = std::sin(angle);
        return {cs, sn, -sn, cs, 0, 0};
    }
    static Affine2d scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // The X/Y part of the object coordinate system of an extrusion direction,
    // by the arbitrary-axis rule (projected onto the drawing plane).
    static Affine2d objectSystem(const OdGeVector3d& normal);

    // this after inner: (this * inner)(p) = this(inner(p)).
    Affine2d operator*(const Affine2d& inner) const
    {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }
    Point2d apply(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
    Point2d apply(const OdGePoint3d& p) const { return apply(p.x, p.y); }
    Point2d applyToVector(double x, double y) const { return {a * x + c * y, b * x + d * y}; }
    double determinant() const { return a * d - b * c; }
    // How lengths grow on average (the square root of the area factor).
    double lengthScale() const { return std::sqrt(std::abs(determinant())); }
};

}  // namespace render
