#pragma once
// Where the renderer draws: SVG elements in drawing coordinates (Y up), the box
// of everything drawn, and the paints used. Curves are cubic Bézier pieces, which
// stay exact under any affine map.
#include "platform/render/Affine2d.h"

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <memory>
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
    // A line along an axis: the one coordinate that changes.
    void addAlongAxis(char command, double value, Point2d p);
    std::string m_data;
    Box m_box;
    Point2d m_current, m_pieceStart;   // where the path is, where its piece began
};

// A piece of a picture's elements: written through a pointer, never filled first.
struct SvgPiece {
    struct Free {
        void operator()(char* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<char, Free> bytes;
    size_t size = 0;   // written
    std::string_view text() const { return {bytes.get(), size}; }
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
    // dashArray: SVG's stroke-dasharray in drawing units; empty for a continuous line.
    void stroke(const SvgPath& path, uint32_t rgb, int lineWeight, std::string_view dashArray = {});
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
    // The elements, in pieces of a huge page (2 MiB) or more: a large drawing's
    // picture grows without being copied again and again.
    std::vector<SvgPiece> takeContent();
    // The classes of the paints used, scoped to the picture's id; line weights are
    // drawn at their width on a screen where a pixel is unitsPerPixel drawing units.
    std::string styleSheet(const QString& id, double unitsPerPixel) const;

private:
    // Where the next element goes, with its tag and class written and room for
    // bytes more; the element ends by setting m_at past what it wrote.
    char* beginElement(const Paint& paint, size_t bytes);
    // Where to write at least bytes more, in the current piece or a new one.
    char* room(size_t bytes);
    // Cuts the current piece to what was written.
    void closePiece();
    std::vector<SvgPiece> m_content;
    char* m_at = nullptr;                 // in the last piece
    char* m_limit = nullptr;
    Box m_box;
    std::vector<Paint> m_paints;
    std::vector<std::string> m_elementStarts;   // of each paint: "<path class=\"s0\""
    std::unordered_map<uint64_t, size_t> m_paintNumbers;   // by kind, weight and colour
    uint64_t m_lastPaintKey = ~uint64_t(0);
    const std::string* m_lastElementStart = nullptr;
    Affine2d m_textLinear;           // of the last text written
    std::string m_textMatrixStart;   // its transform up to the translation
};

// The most a number written by WriteNumber takes.
constexpr size_t kMaxNumberBytes = 32;
// The most WriteXmlText writes for each UTF-16 unit of the text ("&quot;").
constexpr size_t kMaxXmlBytesPerUnit = 6;

// Writes a number as SVG reads it, short and locale-free; returns its end.
char* WriteNumber(char* at, double value);
void AppendNumber(std::string& out, double value);
// Writes text with the characters XML reserves escaped and control characters left out.
char* WriteXmlText(char* at, const QString& text);
void AppendXmlText(std::string& out, const QString& text);

}  // namespace render
