#include "platform/render/Affine2d.h"

namespace render {

Affine2d Affine2d::objectSystem(const OdGeVector3d& normal)
{
    if (normal.x == 0 && normal.y == 0 && normal.z > 0)   // the usual +Z, without a square root
        return {};
    const OdGeObjectSystem axes = OdGeObjectSystem::of(normal);
    return {axes.xAxis.x, axes.xAxis.y, axes.yAxis.x, axes.yAxis.y, 0, 0};
}

}  // namespace render
