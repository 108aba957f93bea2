#include "platform/render/Affine2d.h"

namespace render {

Affine2d Affine2d::objectSystem(const OdGeVector3d& normal)
{
    if (normal.x == 0 && normal.y == 0 && normal.z > 0)   // the usual +Z, without a square root
        return {};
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
    const OdGeVector3d ay = cross(n, ax);
    return {ax.x, ax.y, ay.x, ay.y, 0, 0};
}

}  // namespace render
