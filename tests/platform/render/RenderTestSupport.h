#pragma once
// Small drawings as DXF text for the renderer's tests, and what a picture drew.
#include "platform/render/Affine2d.h"
#include "platform/render/SvgRenderer.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace render_test {

// A drawing from its layer records, block definitions and model-space entities,
// each given as DXF group-code lines ("  0\nLINE\n  8\n0\n..."), and line type
// records and header variables ("  9\n$LTSCALE\n 40\n2\n") where given.
QByteArray drawing(const QByteArray& layers, const QByteArray& blocks, const QByteArray& entities,
                   const QByteArray& linetypes = {}, const QByteArray& header = {});
QByteArray layer(const QByteArray& name, int color, int flags = 0);
// A line type of these dashes (positive), gaps (negative) and dots (0).
QByteArray linetype(const QByteArray& name, const std::vector<double>& dashes);
QByteArray block(const QByteArray& name, const QByteArray& entities, double baseX = 0, double baseY = 0);
QByteArray line(double x1, double y1, double x2, double y2, const QByteArray& extra = {});

render::Picture renderText(const QByteArray& dxf, const render::RenderOptions& options = {});

struct DrawnPath {
    std::string color;   // "#rrggbb" of its stroke or fill
    double strokeWidth = 0;   // in drawing units; 0 where its class gives none
    std::vector<std::vector<render::Point2d>> pieces;   // each piece: its points, curves sampled
};
// The paths of a picture in drawing order, curves sampled finely.
std::vector<DrawnPath> drawnPaths(const render::Picture& picture);

}  // namespace render_test
