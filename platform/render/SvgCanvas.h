#pragma once
// Where the renderer draws: SVG elements in drawing coordinates (Y up), the box
// of everything drawn, and the paints used. Curves are cubic Bézier pieces, which
// stay exact under any affine map.
#include "platform/render/Affine2d.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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

// How an element is painted. Each paint a picture uses is one class of its style
// sheet, so that an element names its class instead of repeating colour and width.
struct Paint {
    enum class Kind : uint8_t {
        Stroke,   // a line at its weight
        Wide,     // a line whose width the element gives, in drawing units
        Fill,     // filled and outlined at its weight
        Dot,      // a point
        Text,
    };
    Kind kind = Kind::Stroke;
    uint32_t rgb = 0;
    int lineWeight = 0;   // hundredths of a millimetre; Stroke and Fill only

    // The class name in the picture: a letter for the kind and the paint's number.
    std::string className(size_t number) const;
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
    // The classes of the paints used, scoped to the picture's id; line weights are
    // drawn at their width on a screen where a pixel is unitsPerPixel drawing units.
    std::string styleSheet(const QString& id, double unitsPerPixel) const;

private:
    // The piece the next element goes to, begun with the element's tag and class.
    std::string& beginElement(std::string_view tag, const Paint& paint);
    std::vector<std::string> m_content;
    Box m_box;
    std::vector<Paint> m_paints;
    std::unordered_map<uint64_t, size_t> m_paintNumbers;   // by kind, weight and colour
    uint64_t m_lastPaintKey = ~uint64_t(0);
    size_t m_lastPaintNumber = 0;
};

// Appends a number as SVG reads it: short, locale-free.
void AppendNumber(std::string& out, double value);
// Appends text with the characters XML reserves escaped and control characters left out.
void AppendXmlText(std::string& out, const QString& text);

}  // namespace render
