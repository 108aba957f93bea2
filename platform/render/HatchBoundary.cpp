/*
 * Parses a hatch's boundary out of its flat list of DXF group-code tags into HatchBoundary loops.
 * ReadHatchBoundary finds the solid flag and loop count, then reads each loop's flags and passes
 * one shared TagReader, whose cursor only moves forward, to the polyline-loop or edge-loop reader.
 * Edge loops dispatch by edge type to line, arc, elliptic-arc and spline readers, and splines are
 * flattened to points here by de Boor evaluation. A missing required tag or a bad count makes the
 * whole read return nullopt, while optional tags are taken only when they come next.
 */
#include "platform/render/HatchBoundary.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// Reads tags in order; every read names the group code it expects.
class TagReader {
public:
    explicit TagReader(const OdDbTypedValues& tags) : m_tags(tags) {}

    // Skips any tags until one with this code. If none is found the cursor stays at the end, so
    // every later read fails.
    bool seek(int code)
    {
        while (m_next < m_tags.size() && m_tags[m_next].code() != code)
            ++m_next;
        return m_next < m_tags.size();
    }
    bool at(int code) const { return m_next < m_tags.size() && m_tags[m_next].code() == code; }
    // Consumes the tag only when it is the very next one, otherwise leaving the cursor where it
    // was. This is what lets callers probe optional tags such as a bulge or a direction flag.
    const OdDbTypedValue* take(int code)
    {
        if (!at(code))
            return nullptr;
        return &m_tags[m_next++];
    }
    bool integer(int code, int64_t& value)
    {
        const OdDbTypedValue* tag = take(code);
        if (tag)
            value = tag->integer();
        return tag;
    }
    bool real(int code, double& value)
    {
        const OdDbTypedValue* tag = take(code);
        if (tag)
            value = tag->real();
        return tag;
    }
    bool point(int code, Point2d& value)
    {
        const OdDbTypedValue* tag = take(code);
        if (tag)
            value = {tag->point().x, tag->point().y};
        return tag;
    }

private:
    const OdDbTypedValues& m_tags;
    // Index of the next unread tag; it only ever grows.
    size_t m_next = 0;
};

// A count read from a file: never trusted to size anything beyond what the tags hold.
constexpr int64_t kMaxCount = 1 << 24;

// The 72, 73 and 93 tags must come in that order. Each vertex then needs a 10 point, and its 42
// bulge is optional, keeping the HatchVertex default when absent.
bool readPolylineLoop(TagReader& in, HatchLoop& loop)
{
    int64_t hasBulge = 0, closed = 0, count = 0;
    if (!in.integer(72, hasBulge) || !in.integer(73, closed) || !in.integer(93, count) || count < 0 || count > kMaxCount)
        return false;
    for (int64_t i = 0; i < count; ++i) {
        HatchVertex vertex;
        if (!in.point(10, vertex.p))
            return false;
        in.real(42, vertex.bulge);
        loop.polyline.push_back(vertex);
    }
    return true;
}

// A circular arc is stored as an ellipse with major axis (radius, 0) and ratio 1. The 73 direction
// tag is optional and defaults to counter-clockwise.
bool readArcEdge(TagReader& in, HatchEdge& edge, bool elliptic)
{
    edge.kind = HatchEdge::Kind::Arc;
    double radius = 0, ratio = 1, start = 0, end = 0;
    Point2d major;
    if (!in.point(10, edge.center))
        return false;
    if (elliptic ? !in.point(11, major) || !in.real(40, ratio) : !in.real(40, radius))
        return false;
    if (!in.real(50, start) || !in.real(51, end))
        return false;
    int64_t counterClockwise = 1;
    in.integer(73, counterClockwise);
    if (!elliptic)
        major = {radius, 0};
    edge.major = major;
    // Minor axis is the major one turned a quarter turn counter-clockwise and scaled by ratio:
    // major (4, 0) with ratio 0.5 gives (0, 2).
    edge.minor = {-major.y * ratio, major.x * ratio};
    start *= kDegree;
    end *= kDegree;
    // A clockwise edge keeps its angles mirrored: it runs from -start back to -end.
    if (counterClockwise) {
        // Makes the sweep positive. For example, start 350 and end 10 (in degrees before scaling)
        // become end 370, a 20-degree sweep.
        while (end <= start)
            end += 2 * M_PI;
        edge.startParameter = start;
        edge.endParameter = end;
    } else {
        start = -start;
        end = -end;
        // Makes the sweep negative. For example, start 90 and end 30 become -90 and -30, then end
        // drops to -390, a -300 sweep.
        while (end >= start)
            end -= 2 * M_PI;
        edge.startParameter = start;
        edge.endParameter = end;
    }
    if (elliptic) {
        // The angles of an elliptic edge are angles of the ellipse's points, not parameters.
        const auto parameter = [ratio](double angle) {
            // Finds parameter t with tan t = tan(angle) / ratio, where atan2 keeps the quadrant.
            // The floor term restores the whole turns atan2 drops, so 370 degrees maps near 370
            // rather than near 10.
            return std::atan2(std::sin(angle) / ratio, std::cos(angle)) + std::floor((angle + M_PI) / (2 * M_PI)) * 2 * M_PI;
        };
        // With a zero or negative ratio the angles are kept as they are, avoiding the division.
        if (ratio > 0) {
            edge.startParameter = parameter(edge.startParameter);
            edge.endParameter = parameter(edge.endParameter);
        }
    }
    return true;
}

// The point of a (rational) B-spline at u, by de Boor's algorithm; span: the knot span
// holding u (knots[span] <= u <= knots[span + 1]).
Point2d splinePoint(int degree, const std::vector<double>& knots, const std::vector<Point2d>& controls,
                    const std::vector<double>& weights, size_t span, double u)
{
    struct Weighted {
        double x, y, w;
    };
    // The degree + 1 control points acting on this span, held as (x·w, y·w, w) so rational curves
    // blend linearly and are divided out at the end.
    std::vector<Weighted> d(size_t(degree) + 1);
    for (int j = 0; j <= degree; ++j) {
        const size_t i = span - size_t(degree) + size_t(j);
        d[size_t(j)] = {controls[i].x * weights[i], controls[i].y * weights[i], weights[i]};
    }
    for (int r = 1; r <= degree; ++r) {
        // Runs from high j down so that d[j - 1] still holds the previous round's value when it is
        // read. A zero-width knot interval gives alpha 0 instead of dividing by zero.
        for (int j = degree; j >= r; --j) {
            const size_t i = span - size_t(degree) + size_t(j);
            const double width = knots[i + size_t(degree - r) + 1] - knots[i];
            const double alpha = width > 0 ? (u - knots[i]) / width : 0;
            Weighted& to = d[size_t(j)];
            const Weighted& from = d[size_t(j) - 1];
            to = {(1 - alpha) * from.x + alpha * to.x, (1 - alpha) * from.y + alpha * to.y,
                  (1 - alpha) * from.w + alpha * to.w};
        }
    }
    const Weighted& p = d[size_t(degree)];
    return p.w != 0 ? Point2d{p.x / p.w, p.y / p.w} : Point2d{p.x, p.y};
}

// The curve of a spline as points close enough to draw it: each knot span cut in
// pieces. None when its knots do not fit its control points.
std::vector<Point2d> splineCurve(int64_t degree, const std::vector<double>& knots, const std::vector<Point2d>& controls,
                                 const std::vector<double>& weights)
{
    constexpr int kPiecesPerSpan = 16;
    const size_t count = controls.size();
    // Needs count + degree + 1 sorted knots; degree 3 with 5 control points needs 9 knots. The
    // degree cap bounds the size of the buffer in splinePoint.
    if (degree < 1 || degree > 32 || count <= size_t(degree) || knots.size() != count + size_t(degree) + 1
        || !std::is_sorted(knots.begin(), knots.end()))
        return {};
    std::vector<Point2d> points;
    // The curve is defined only over spans degree through count - 1. Spans of zero length from
    // repeated knots add no points.
    for (size_t span = size_t(degree); span < count; ++span) {
        const double from = knots[span], to = knots[span + 1];
        if (to <= from)
            continue;
        // After the first span, piece 0 repeats the previous span's last point and is skipped, so
        // two spans give 17 + 16 = 33 points.
        for (int i = points.empty() ? 0 : 1; i <= kPiecesPerSpan; ++i)
            points.push_back(splinePoint(int(degree), knots, controls, weights, span, from + (to - from) * i / kPiecesPerSpan));
    }
    return points;
}

bool readSplineEdge(TagReader& in, HatchEdge& edge)
{
    int64_t degree = 0, rational = 0, periodic = 0, knotCount = 0, controlCount = 0;
    if (!in.integer(94, degree) || !in.integer(73, rational) || !in.integer(74, periodic) || !in.integer(95, knotCount)
        || !in.integer(96, controlCount) || knotCount < 0 || controlCount < 0 || knotCount > kMaxCount
        || controlCount > kMaxCount)
        return false;
    std::vector<double> knots;
    for (int64_t i = 0; i < knotCount; ++i) {
        double knot = 0;
        if (!in.real(40, knot))
            return false;
        knots.push_back(knot);
    }
    std::vector<Point2d> controls;
    std::vector<double> weights;
    for (int64_t i = 0; i < controlCount; ++i) {
        Point2d p;
        if (!in.point(10, p))
            return false;
        double weight = 1;
        in.real(42, weight);
        controls.push_back(p);
        // A weight of zero or below is replaced by 1, which keeps the division in splinePoint away
        // from zero.
        weights.push_back(weight > 0 ? weight : 1);
    }
    // The curve where its knots allow, else (a damaged edge) through its control points.
    edge.points = splineCurve(degree, knots, controls, weights);
    if (edge.points.empty())
        edge.points = controls;
    // Newer files add fit points and end tangents. Their count has the group code of
    // the loop's count of source objects, which a loop ends with; both are passed over.
    int64_t fitPoints = 0;
    // If this 97 was really the loop's source count, no 11 tags follow and nothing more is taken.
    // ReadHatchBoundary still passes over the 330 handles, since it skips them without needing the
    // count.
    if (in.integer(97, fitPoints))
        for (int64_t i = 0; i < fitPoints && in.take(11); ++i)
            ;
    in.take(12);
    in.take(13);
    return true;
}

bool readEdgeLoop(TagReader& in, HatchLoop& loop)
{
    int64_t count = 0;
    if (!in.integer(93, count) || count < 0 || count > kMaxCount)
        return false;
    for (int64_t i = 0; i < count; ++i) {
        int64_t type = 0;
        if (!in.integer(72, type))
            return false;
        HatchEdge edge;
        bool read = false;
        // Edge type 1 is a line, 2 a circular arc, 3 an elliptic arc and 4 a spline. Any other
        // type leaves read false and fails the whole boundary.
        switch (type) {
        case 1: {
            Point2d a, b;
            read = in.point(10, a) && in.point(11, b);
            edge.points = {a, b};
            break;
        }
        case 2: read = readArcEdge(in, edge, false); break;
        case 3: read = readArcEdge(in, edge, true); break;
        case 4: read = readSplineEdge(in, edge); break;
        default: break;
        }
        if (!read)
            return false;
        loop.edges.push_back(std::move(edge));
    }
    return true;
}

}  // namespace

std::optional<HatchBoundary> ReadHatchBoundary(const OdDbTypedValues& tags)
{
    TagReader in(tags);
    HatchBoundary boundary;
    int64_t solid = 0, count = 0;
    // Seeking lets unrelated tags before 70 and between 70 and 91 be passed over. From there on,
    // every tag must come in order.
    if (!in.seek(70) || !in.integer(70, solid) || !in.seek(91) || !in.integer(91, count) || count < 0 || count > kMaxCount)
        return std::nullopt;
    boundary.solid = solid == 1;
    for (int64_t i = 0; i < count; ++i) {
        int64_t flags = 0;
        if (!in.integer(92, flags))
            return std::nullopt;
        HatchLoop loop;
        // Bit 2 of the flags marks a polyline loop: flags 7 read a polyline, flags 1 read edges.
        if (!(flags & 2 ? readPolylineLoop(in, loop) : readEdgeLoop(in, loop)))
            return std::nullopt;
        int64_t sources = 0;
        // The source count is read but not used; the handle loop below skips however many 330 tags
        // follow.
        in.integer(97, sources);
        while (in.take(330))
            ;
        boundary.loops.push_back(std::move(loop));
    }
    return boundary;
}

}  // namespace render
