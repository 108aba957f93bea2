#pragma once
// Where the renderer draws: SVG elements in drawing coordinates (Y up), the box
// of everything drawn, and the line weights used. Curves are cubic Bézier
// pieces, which stay exact under any affine map.
#include "platform/render/Affine2d.h"

#include <QString>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace render {

struct Box {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    bool valid() const { return minX <= maxX && minY <= maxY; }
    void add(Point2d p);
    void add(const Box& other);
};

// A path in drawing coordinates, built piece by piece.
class SvgPath {
public:
    void moveTo(Point2d p);
    void lineTo(Point2d p);
    // The arc of the ellipse c + u cos t + v sin t from t0 to t1 (t1 < t0 runs
    // backwards); joined to the path by a line to its first point, or starting a
    // new piece of it (always when the path is empty).
    void ellipseArc(Point2d c, Point2d u, Point2d v, double t0, double t1, bool join = true);
    void close();
    bool empty() const { return m_data.empty(); }
    const std::string& data() const { return m_data; }
    // Holds the points the path passes through or is pulled towards, so the curve too.
    const Box& box() const { return m_box; }

private:
    void add(char command, std::initializer_list<Point2d> points);
    std::string m_data;
    Box m_box;
};

class SvgCanvas {
public:
    // A line of the given weight (hundredths of a millimetre), drawn at a fixed
    // width on screen whatever the zoom.
    void stroke(const SvgPath& path, uint32_t rgb, int lineWeight);
    // A line of a width in drawing units (a polyline's own width).
    void strokeWide(const SvgPath& path, uint32_t rgb, double width);
    void fill(const SvgPath& path, uint32_t rgb, int lineWeight);
    void dot(Point2d p, uint32_t rgb);
    // Text placed by a map from its own space (X along the baseline, Y down,
    // in units of the font size) into the drawing; anchor is start, middle or end.
    // fitLength > 0 stretches the text to that length along its baseline.
    void text(const QString& text, const Affine2d& placement, std::string_view anchor, uint32_t rgb,
              double fitLength = 0);

    const Box& box() const { return m_box; }
    // The elements, in pieces of about a megabyte: a large drawing's picture grows
    // without being copied again and again.
    std::vector<std::string> takeContent() { return std::move(m_content); }
    const std::set<int>& lineWeights() const { return m_weights; }

private:
    // The piece the next element goes to, begun with the element's tag and paint.
    std::string& beginElement(std::string_view tag, uint32_t rgb, std::string_view paint);
    std::vector<std::string> m_content;
    Box m_box;
    std::set<int> m_weights;
};

// Appends a number as SVG reads it: short, locale-free.
void AppendNumber(std::string& out, double value);
// Appends text with the characters XML reserves escaped and control characters left out.
void AppendXmlText(std::string& out, const QString& text);

}  // namespace render
