/*
 * Draws each kind of entity onto the scene's canvas once its ink is known. PainterFor maps a DXF
 * name to one painter function. Most painters map object coordinates through Through.transform
 * composed with the object system of the entity's normal, and raw entities are read from their
 * group-code tags with tagOf and realOf. Block references and dimensions go back through
 * scene.drawBlock with a Through whose "by block" values come from their own ink. Entities that
 * cannot be drawn are reported through scene.notDrawn instead of being drawn.
 */
#include "platform/render/EntityPainters.h"

#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbCircle.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEllipse.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbPoint.h"
#include "platform/oda/OdDbPolyline.h"
#include "platform/oda/OdDbRawEntity.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDbText.h"
#include "platform/render/HatchBoundary.h"
#include "platform/render/PlainText.h"

#include <QHash>
#include <cmath>

namespace render {

namespace {

// The height of a capital letter, in font sizes.
constexpr double kCapHeight = 0.72;

double radians(double degrees)
{
    return degrees * kDegree;
}

// The first value of a group code among a raw entity's tags.
const OdDbTypedValue* tagOf(const OdDbTypedValues& tags, int code)
{
    // A linear scan; a code that repeats yields only its first value.
    for (const OdDbTypedValue& tag : tags)
        if (tag.code() == code)
            return &tag;
    return nullptr;
}

double realOf(const OdDbTypedValues& tags, int code, double otherwise)
{
    const OdDbTypedValue* tag = tagOf(tags, code);
    return tag ? tag->real() : otherwise;
}

// An entity without group 210 lies in the drawing's plane, so it has the +Z normal.
OdGeVector3d normalOf(const OdDbTypedValues& tags)
{
    const OdDbTypedValue* tag = tagOf(tags, 210);
    if (!tag)
        return OdGeVector3d::kZAxis();
    const OdGePoint3d p = tag->point();
    return {p.x, p.y, p.z};
}

// The arc of a circle in object coordinates, start and end angles counter-clockwise.
void addCircleArc(SvgPath& path, const Affine2d& m, Point2d center, double radius, double start, double end)
{
    // The end is moved past the start, so equal angles give a full turn. A start of 350° and an
    // end of 10° become a 20° arc ending at 370°.
    while (end <= start)
        end += 2 * M_PI;
    // The radius is mapped as two vectors, not one length, so a non-uniform or mirrored transform
    // turns the circle into an ellipse.
    const Point2d u = m.applyToVector(radius, 0), v = m.applyToVector(0, radius);
    path.ellipseArc(m.apply(center.x, center.y), u, v, start, end);
}

// The segment from a to b of a polyline whose bulge is the tangent of a quarter of
// the arc's angle (positive: counter-clockwise).
void addBulgeSegment(SvgPath& path, const Affine2d& m, Point2d a, Point2d b, double bulge)
{
    // A near-zero bulge is a straight segment; a zero chord draws nothing, which also avoids
    // dividing by zero below.
    if (std::abs(bulge) < 1e-12) {
        path.lineTo(m.apply(b.x, b.y));
        return;
    }
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    if (chord == 0)
        return;
    // Bulge 1 gives angle π, a half circle: for a chord of 2 the radius is 2 / (2 sin(π/2)) = 1
    // and the offset is cos(π/2) = 0, so the centre is the chord's middle.
    const double angle = 4 * std::atan(bulge);
    // The absolute angle keeps the radius positive for clockwise arcs; the sign of the bulge
    // chooses the side of the centre through offset instead.
    const double radius = chord / (2 * std::sin(std::abs(angle) / 2));
    // The centre lies off the chord's middle, to the left for a counter-clockwise arc.
    const double offset = radius * std::cos(angle / 2) * (bulge > 0 ? 1 : -1);
    const Point2d middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    // The centre is the middle moved by offset along the chord's left normal (-dy, dx) / chord.
    const Point2d center{middle.x - dy / chord * offset, middle.y + dx / chord * offset};
    const double start = std::atan2(a.y - center.y, a.x - center.x);
    const Point2d u = m.applyToVector(radius, 0), v = m.applyToVector(0, radius);
    // A negative angle sweeps clockwise from start.
    path.ellipseArc(m.apply(center.x, center.y), u, v, start, start + angle);
}

struct PolylineVertex {
    Point2d p;
    double startWidth = 0, endWidth = 0, bulge = 0;
};

// A polyline in object coordinates: one path at the line weight, or, where it has a
// width, each segment at its width (the mean of its two ends).
void paintPolyline(const std::vector<PolylineVertex>& vertices, bool closed, const Affine2d& m, const Ink& ink,
                   Scene& scene)
{
    if (vertices.empty())
        return;
    // The closing segment runs from the last vertex back to the first through the modulo below.
    const size_t segments = closed ? vertices.size() : vertices.size() - 1;
    const bool wide = std::any_of(vertices.begin(), vertices.end(),
                                  [](const PolylineVertex& v) { return v.startWidth > 0 || v.endWidth > 0; });
    if (!wide) {
        SvgPath path;
        path.moveTo(m.apply(vertices[0].p.x, vertices[0].p.y));
        for (size_t i = 0; i < segments; ++i) {
            const PolylineVertex& a = vertices[i];
            addBulgeSegment(path, m, a.p, vertices[(i + 1) % vertices.size()].p, a.bulge);
        }
        if (closed)
            path.close();
        // A single vertex has no segments and is drawn as a dot.
        if (vertices.size() == 1)
            scene.canvas().dot(m.apply(vertices[0].p.x, vertices[0].p.y), ink.rgb);
        else
            scene.canvas().stroke(path, ink.rgb, ink.lineWeight, ink.dashArray);
        return;
    }
    // Each wide segment gets its own path, since the width can change from one segment to the
    // next; these wide strokes carry no dashes.
    for (size_t i = 0; i < segments; ++i) {
        const PolylineVertex& a = vertices[i];
        SvgPath path;
        path.moveTo(m.apply(a.p.x, a.p.y));
        addBulgeSegment(path, m, a.p, vertices[(i + 1) % vertices.size()].p, a.bulge);
        // Width is in object units and is scaled by the transform's average length factor.
        const double width = (a.startWidth + a.endWidth) / 2 * m.lengthScale();
        if (width > 0)
            scene.canvas().strokeWide(path, ink.rgb, width);
        else
            scene.canvas().stroke(path, ink.rgb, ink.lineWeight, ink.dashArray);
    }
}

void paintLine(const OdDbEntity& entity, const Ink& ink, const Through& through, Scene& scene)
{
    const auto& line = static_cast<const OdDbLine&>(entity);
    SvgPath path;
    path.moveTo(through.transform.apply(line.startPoint()));
    path.lineTo(through.transform.apply(line.endPoint()));
    scene.canvas().stroke(path, ink.rgb, ink.lineWeight, ink.dashArray);
}

void paintLightweightPolyline(const OdDbEntity& entity, const Ink& ink, const Through& through, Scene& scene)
{
    const auto& polyline = static_cast<const OdDbPolyline&>(entity);
    std::vector<PolylineVertex> vertices;
    vertices.reserve(polyline.numVerts());
    const double constant = polyline.constantWidth();
    for (const OdDbPolyline::Vertex& v : polyline.vertices()) {
        // A vertex with its own width overrides the polyline's constant width for both ends.
        const bool own = v.startWidth > 0 || v.endWidth > 0;
        vertices.push_back({{v.x, v.y}, own ? v.startWidth : constant, own ? v.endWidth : constant, v.bulge});
    }
    paintPolyline(vertices, polyline.isClosed(), through.transform * Affine2d::objectSystem(polyline.normal()),
                  ink, scene);
}

// The VERTEX entities of an old-style polyline, with their tags.
std::vector<OdDbTypedValues> vertexTags(const OdDbRawEntity& polyline)
{
    std::vector<OdDbTypedValues> vertices;
    // Sub-entities that are erased or are not VERTEX are left out; the tags are copied.
    for (const OdDbObjectId& id : polyline.subEntityIds()) {
        const auto vertex = id.tryOpenObjectAs<OdDbRawEntity>();
        if (vertex && !vertex->isErased() && vertex->dxfName() == QLatin1String("VERTEX"))
            vertices.push_back(vertex->tags());
    }
    return vertices;
}

Point2d vertexPoint(const OdDbTypedValues& vertex, const Affine2d& m)
{
    const OdDbTypedValue* at = tagOf(vertex, 10);
    // A vertex without group 10 sits at the origin.
    return at ? m.apply(at->point()) : m.apply(0, 0);
}

// A polyface mesh: vertices (flags 128 and 64) and faces (flag 128 alone) naming up to
// four of them from 1; an edge whose first vertex is named negative is not drawn.
// Its vertices are in drawing coordinates.
void paintPolyfaceMesh(const OdDbRawEntity& polyline, const Ink& ink, const Through& through, Scene& scene)
{
    std::vector<Point2d> points;
    std::vector<std::vector<int64_t>> faces;
    for (const OdDbTypedValues& vertex : vertexTags(polyline)) {
        const OdDbTypedValue* flagsTag = tagOf(vertex, 70);
        const int64_t flags = flagsTag ? flagsTag->integer() : 0;
        // Faces list vertex numbers from 1, so points must keep the order the vertices come in.
        if ((flags & (128 | 64)) == (128 | 64)) {
            points.push_back(vertexPoint(vertex, through.transform));
        } else if (flags & 128) {
            std::vector<int64_t>& face = faces.emplace_back();
            // A face number of 0 is left out, so a triangle can leave its fourth slot empty.
            for (const int code : {71, 72, 73, 74})
                if (const OdDbTypedValue* index = tagOf(vertex, code); index && index->integer() != 0)
                    face.push_back(index->integer());
        }
    }
    SvgPath path;
    for (const std::vector<int64_t>& face : faces) {
        for (size_t i = 0; i < face.size(); ++i) {
            // Each edge runs from a face number to the next, the last back to the first. For the
            // face {1, -2, 3}, edges 1→2 and 3→1 are drawn, and -2→3 is not. The sign of the
            // edge's end is dropped.
            const int64_t from = face[i], to = std::abs(face[(i + 1) % face.size()]);
            // Numbers beyond the mesh's vertices, and faces with fewer than two, draw nothing.
            if (from < 0 || from > int64_t(points.size()) || to > int64_t(points.size()) || face.size() < 2)
                continue;
            path.moveTo(points[size_t(from) - 1]);
            path.lineTo(points[size_t(to) - 1]);
        }
    }
    // All faces go into one path and one stroke.
    scene.canvas().stroke(path, ink.rgb, ink.lineWeight, ink.dashArray);
}

// A polygon mesh: M rows of N vertices (71, 72) in drawing coordinates, joined along
// rows and columns, closed where its flags say (1: the columns, 32: the rows).
void paintPolygonMesh(const OdDbRawEntity& polyline, const OdDbTypedValues& tags, int flags, const Ink& ink,
                      const Through& through, Scene& scene)
{
    const OdDbTypedValue* rowsTag = tagOf(tags, 71);
    const OdDbTypedValue* columnsTag = tagOf(tags, 72);
    const int64_t rows = rowsTag ? rowsTag->integer() : 0, columns = columnsTag ? columnsTag->integer() : 0;
    std::vector<Point2d> points;
    for (const OdDbTypedValues& vertex : vertexTags(polyline))
        points.push_back(vertexPoint(vertex, through.transform));
    // Rows and columns index points row by row: a 3×4 mesh needs 12 points, and the 4th point of
    // row 1 is at 1·4 + 3 = 7.
    if (rows < 1 || columns < 1 || int64_t(points.size()) < rows * columns) {
        scene.notDrawn(QStringLiteral("POLYLINE (mesh without its vertices)"));
        return;
    }
    const auto at = [&](int64_t row, int64_t column) { return points[size_t(row * columns + column)]; };
    SvgPath path;
    // Each row is drawn as one polyline, and flag 32 joins its last vertex back to its first.
    for (int64_t row = 0; row < rows; ++row) {
        path.moveTo(at(row, 0));
        for (int64_t column = 1; column < columns; ++column)
            path.lineTo(at(row, column));
        if (flags & 32)
            path.lineTo(at(row, 0));
    }
    // Each column likewise, closed by flag 1.
    for (int64_t column = 0; column < columns; ++column) {
        path.moveTo(at(0, column));
        for (int64_t row = 1; row < rows; ++row)
            path.lineTo(at(row, column));
        if (flags & 1)
            path.lineTo(at(0, column));
    }
    scene.canvas().stroke(path, ink.rgb, ink.lineWeight, ink.dashArray);
}

// An old-style polyline: its vertices are entities of their own.
void paintPolylineWithVertices(const OdDbEntity& entity, const Ink& ink, const Through& through, Scene& scene)
{
    const auto& polyline = static_cast<const OdDbRawEntity&>(entity);
    const OdDbTypedValues tags = polyline.tags();
    const OdDbTypedValue* flagsTag = tagOf(tags, 70);
    const int flags = flagsTag ? int(flagsTag->integer()) : 0;
    // Flag 64 is tested before 16, so a polyline with both is drawn as a polyface mesh.
    if (flags & 64) {
        paintPolyfaceMesh(polyline, ink, through, scene);
        return;
    }
    if (flags & 16) {
        paintPolygonMesh(polyline, tags, flags, ink, through, scene);
        return;
    }
    // The polyline's widths 40 and 41 are the defaults for vertices without their own.
    const double defaultStart = realOf(tags, 40, 0), defaultEnd = realOf(tags, 41, 0);
    std::vector<PolylineVertex> vertices;
    for (const OdDbTypedValues& values : vertexTags(polyline)) {
        const OdDbTypedValue* vertexFlags = tagOf(values, 70);
        if (vertexFlags && (vertexFlags->integer() & 16))   // a spline's frame point
            continue;
        const OdDbTypedValue* at = tagOf(values, 10);
        const OdGePoint3d p = at ? at->point() : OdGePoint3d();
        // Group 42 is the vertex's bulge, 0 for a straight segment.
        vertices.push_back({{p.x, p.y}, realOf(values, 40, defaultStart), realOf(values, 41, defaultEnd),
                            realOf(values, 42, 0)});
    }
    // A 3D polyline's vertices are in drawing coordinates.
    const Affine2d m = flags & 8 ? through.transform : through.transform * Affine2d::objectSystem(normalOf(tags));
    // Flag 1 closes the polyline.
    paintPolyline(vertices, flags & 1, m, ink, scene);
}

void paintCircle(const OdDbEntity& entity, const Ink& ink, const Through& through, Scene& scene)
{
    const auto& circle = static_cast<const OdDbCircle&>(entity);
    const Affine2d m = through.transform * Affine2d::objectSystem(circle.normal());
    SvgPath path;
    addCircleArc(path, m, {circle.center().x, circle.center().y}, circle.radius(), 0, 2 * M_PI);
    path.close();
    scene.canvas().stroke(path, ink.rgb, ink.lineWeight, ink.dashArray);
}

void paintArc(const OdDbEntity& entity, const Ink& ink, const Through& through, Scene& scene)
{
    const OdDbTypedValues tags = static_cast<const OdDbRawEntity&>(entity).tags();
    const OdDbTypedValue* center = tagOf(tags, 10);
    if (!center) {
        scene.notDrawn(QStringLiteral("ARC (no centre)"));
        return;
    }
    const Affine2d m = through.transform * Affine2d::objectSystem(normalOf(tags));
    SvgPath path;
    // The angles are read in degrees; a missing end angle of 360 with the default start of 0 gives
    // a full circle, and a missing radius gives 0.
    addCircleArc(path, m, {center->point().x, center->point().y}, realOf(tags, 40, 0),
                 radians(realOf(tags, 50, 0)), radians(realOf(tags, 51, 360)));
    scene.canvas().stroke(path, ink.rgb, ink.lineWeight, ink.dashArray);
}

void paintEllipse(const OdDbEntity& entity, const Ink& ink, const Through& through, Scene& scene)
{
    const auto& ellipse = static_cast<const OdDbEllipse&>(entity);
    // The centre and major axis are used in drawing coordinates, without an object system.
    const OdGeVector3d major = ellipse.majorAxis(), n = ellipse.normal();
    // A zero normal is divided by 1, not 0, which makes the minor axis zero.
    const double length = n.length() > 0 ? n.length() : 1;
    // minor = ratio * (normal x major), seen from above
    const OdGeVector3d minor{(n.y * major.z - n.z * major.y) / length * ellipse.radiusRatio(),
                             (n.z * major.x - n.x * major.z) / length * ellipse.radiusRatio(), 0};
    const Affine2d& m = through.transform;
    // As in addCircleArc, the end parameter is moved past the start, so equal parameters give a
    // whole ellipse.
    double end = ellipse.endAngle();
    while (end <= ellipse.startAngle())
        end += 2 * M_PI;
    SvgPath path;
    path.ellipseArc(m.apply(ellipse.center()), m.applyToVector(major.x, major.y), m.applyToVector(minor.x, minor.y),
                    ellipse.startAngle(), end);
    scene.canvas().stroke(path, ink.rgb, ink.lineWeight, ink.dashArray);
}

void paintPoint(const OdDbEntity& entity, const Ink& ink, const Through& through, Scene& scene)
{
    scene.canvas().dot(through.transform.apply(static_cast<const OdDbPoint&>(entity).position()), ink.rgb);
}

// TEXT, and the attributes of references: one line at its alignment.
void paintText(const OdDbEntity& entity, const Ink& ink, const Through& through, Scene& scene)
{
    const auto& text = static_cast<const OdDbText&>(entity);
    const QString plain = PlainSingleLineText(text.textString());
    // Height is a capital's height; 2.5 gives a font size of about 3.47.
    const double fontSize = text.height() / kCapHeight;
    const OdDb::TextHorzMode horizontal = text.horizontalMode();
    const OdDb::TextVertMode vertical = text.verticalMode();
    const bool between = horizontal == OdDb::kTextAlign || horizontal == OdDb::kTextFit;
    // Aligned and fit texts run from position to the alignment point; other non-default alignments
    // hang on the alignment point.
    const OdGePoint3d anchor = text.isDefaultAlignment() || between ? text.position() : text.alignmentPoint();
    double rotation = text.rotation(), widthFactor = text.widthFactor() > 0 ? text.widthFactor() : 1;
    double fitLength = 0;
    if (between) {
        const OdGeVector3d run = text.alignmentPoint() - text.position();
        // With two distinct points, the run sets the angle, and its length in font sizes is passed
        // as fitLength in place of the width factor. Coinciding points keep the text's own
        // rotation and width.
        if (run.x != 0 || run.y != 0) {
            rotation = std::atan2(run.y, run.x);
            fitLength = std::hypot(run.x, run.y) / fontSize;
            widthFactor = 1;
        }
    }
    // The baseline below the anchor, in capital heights.
    double drop = 0;
    // Middle alignment wins over the vertical mode. Bottom lifts the baseline 0.3 capital heights
    // above the anchor, and baseline (0) leaves it on it.
    if (horizontal == OdDb::kTextMid || vertical == OdDb::kTextVertMid)
        drop = 0.5;
    else if (vertical == OdDb::kTextTop)
        drop = 1;
    else if (vertical == OdDb::kTextBottom)
        drop = -0.3;
    const std::string_view align = horizontal == OdDb::kTextCenter || horizontal == OdDb::kTextMid ? "middle"
                                   : horizontal == OdDb::kTextRight                               ? "end"
                                                                                                   : "start";
    // Most texts are upright, not slanted and not mirrored: those maps are left out.
    Affine2d placement = through.transform * Affine2d::objectSystem(text.normal()) * Affine2d::translation(anchor.x, anchor.y);
    if (rotation != 0)
        placement = placement * Affine2d::rotation(rotation);
    if (text.oblique() != 0)
        placement = placement * Affine2d{1, 0, std::tan(text.oblique()), 1, 0, 0};
    if (text.isMirroredInX() || text.isMirroredInY())
        placement = placement * Affine2d::scaling(text.isMirroredInX() ? -1 : 1, text.isMirroredInY() ? -1 : 1);
    // The glyph frame is scaled to the font size and width, with y negated. It is shifted by drop
    // capital heights along the text's own y before rotation.
    placement = placement * Affine2d{fontSize * widthFactor, 0, 0, -fontSize, 0, -drop * text.height()};
    scene.canvas().text(plain, placement, align, ink.rgb, fitLength);
}

// MTEXT: its paragraphs as lines at its attachment point, without formatting.
void paintMultiLineText(const OdDbEntity& entity, const Ink& ink, const Through& through, Scene& scene)
{
    const OdDbTypedValues tags = static_cast<const OdDbRawEntity&>(entity).tags();
    QString content;
    // The text is the group 3 pieces in order followed by group 1.
    for (const OdDbTypedValue& tag : tags)
        if (tag.code() == 3)
            content += tag.string();
    if (const OdDbTypedValue* last = tagOf(tags, 1))
        content += last->string();
    const QStringList lines = PlainMultiLineText(content);
    const OdDbTypedValue* insertion = tagOf(tags, 10);
    const OdGePoint3d at = insertion ? insertion->point() : OdGePoint3d();
    // A missing height is 2.5; the line pitch is 5/3 of it, times the spacing factor 44. A height
    // of 2.5 gives a pitch of about 4.17.
    const double height = realOf(tags, 40, 2.5);
    const double fontSize = height / kCapHeight;
    const double pitch = height * 5.0 / 3.0 * realOf(tags, 44, 1);
    const OdDbTypedValue* attachTag = tagOf(tags, 71);
    // Attachments outside 1-9 are clamped. 1-3 hang from the top, 4-6 from the middle and 7-9 from
    // the bottom. Within each row, left, centre and right come in turn.
    const int attachment = attachTag ? std::clamp(int(attachTag->integer()), 1, 9) : 1;
    // The direction of its lines: group 11 when present (drawing coordinates), else the angle 50.
    double rotation = realOf(tags, 50, 0);
    bool fromDirection = false;
    if (const OdDbTypedValue* direction = tagOf(tags, 11)) {
        rotation = std::atan2(direction->point().y, direction->point().x);
        fromDirection = true;
    }
    // Group 11 is already in drawing coordinates, so the object system is skipped when it is
    // present.
    const Affine2d system = fromDirection ? Affine2d() : Affine2d::objectSystem(normalOf(tags));
    const double block = height + (lines.size() - 1) * pitch;
    const int row = (attachment - 1) / 3;   // top, middle, bottom
    // Top puts the first baseline one height below the insertion point, and bottom puts the last
    // line's baseline on it. For 3 lines of height 2.5 the block is about 10.83, so middle starts
    // at about 2.92.
    const double firstBaseline = row == 0 ? -height : row == 1 ? block / 2 - height : block - height;
    const std::string_view align = attachment % 3 == 1 ? "start" : attachment % 3 == 2 ? "middle" : "end";
    const Affine2d frame = through.transform * system * Affine2d::translation(at.x, at.y) * Affine2d::rotation(rotation);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Affine2d placement = frame * Affine2d::translation(0, firstBaseline - i * pitch)
                                   * Affine2d::scaling(fontSize, -fontSize);
        scene.canvas().text(lines[i], placement, align, ink.rgb);
    }
}

// SOLID and TRACE: a quadrilateral (or triangle) filled, corners in the order 1 2 4 3.
void paintFilledQuadrilateral(const OdDbEntity& entity, const Ink& ink, const Through& through, Scene& scene)
{
    const OdDbTypedValues tags = static_cast<const OdDbRawEntity&>(entity).tags();
    const Affine2d m = through.transform * Affine2d::objectSystem(normalOf(tags));
    // A missing corner is replaced by another; if both are missing, the corner falls on the object
    // system's origin.
    const auto corner = [&](int code, int otherwise) {
        const OdDbTypedValue* tag = tagOf(tags, code);
        if (!tag)
            tag = tagOf(tags, otherwise);
        return tag ? m.apply(tag->point()) : m.apply(0, 0);
    };
    SvgPath path;
    path.moveTo(corner(10, 10));
    path.lineTo(corner(11, 11));
    // The third point drawn is corner 13, falling back to 12, so a solid without a fourth corner
    // repeats 12 and draws a triangle.
    path.lineTo(corner(13, 12));
    path.lineTo(corner(12, 12));
    path.close();
    scene.canvas().fill(path, ink.rgb, ink.lineWeight);
}

void paintHatch(const OdDbEntity& entity, const Ink& ink, const Through& through, Scene& scene)
{
    const OdDbTypedValues tags = static_cast<const OdDbRawEntity&>(entity).tags();
    const std::optional<HatchBoundary> boundary = ReadHatchBoundary(tags);
    if (!boundary) {
        scene.notDrawn(QStringLiteral("HATCH (unreadable boundary)"));
        return;
    }
    const Affine2d m = through.transform * Affine2d::objectSystem(normalOf(tags));
    // All loops share one path, drawn or filled once.
    SvgPath path;
    for (const HatchLoop& loop : boundary->loops) {
        if (!loop.polyline.empty()) {
            const std::vector<HatchVertex>& vertices = loop.polyline;
            path.moveTo(m.apply(vertices[0].p.x, vertices[0].p.y));
            // Every vertex's bulge is used, the last one's for the closing segment back to the
            // first.
            for (size_t i = 0; i < vertices.size(); ++i)
                addBulgeSegment(path, m, vertices[i].p, vertices[(i + 1) % vertices.size()].p, vertices[i].bulge);
            path.close();
            continue;
        }
        bool first = true;
        for (const HatchEdge& edge : loop.edges) {
            // Only non-line edges use start, which is their centre.
            const Point2d start = edge.kind == HatchEdge::Kind::Line ? edge.points.front() : edge.center;
            if (edge.kind == HatchEdge::Kind::Line) {
                for (size_t i = 0; i < edge.points.size(); ++i) {
                    const Point2d p = m.apply(edge.points[i].x, edge.points[i].y);
                    // Only the loop's first point starts a subpath; every later point and edge
                    // continues from the one before.
                    if (first && i == 0)
                        path.moveTo(p);
                    else
                        path.lineTo(p);
                }
            } else {
                const Point2d u = m.applyToVector(edge.major.x, edge.major.y);
                const Point2d v = m.applyToVector(edge.minor.x, edge.minor.y);
                // The last argument is false only for an arc or ellipse that opens its loop.
                path.ellipseArc(m.apply(start.x, start.y), u, v, edge.startParameter, edge.endParameter, !first);
            }
            first = false;
        }
        path.close();
    }
    // A hatch that is not solid draws its outline, undashed.
    if (boundary->solid)
        scene.canvas().fill(path, ink.rgb, ink.lineWeight);
    else
        scene.canvas().stroke(path, ink.rgb, ink.lineWeight);
}

// The transform of a block reference's grid cell: the block's base point to the
// reference's position, scaled, rotated, in the reference's object coordinates.
Affine2d cellTransform(const OdDbBlockReference& reference, const OdGePoint3d& base, int column, int row)
{
    const OdGePoint3d at = reference.position();
    const OdGeScale3d scale = reference.scaleFactors();
    // Read right to left: the base point moves to the origin, the block is scaled and shifted by
    // its grid cell, rotated, moved to the position and put into the object system. With base (5,
    // 0), scale 2 and position (100, 0), the block's point (6, 0) lands at (102, 0).
    return Affine2d::objectSystem(reference.normal()) * Affine2d::translation(at.x, at.y)
           * Affine2d::rotation(reference.rotation())
           * Affine2d::translation(column * reference.columnSpacing(), row * reference.rowSpacing())
           * Affine2d::scaling(scale.sx, scale.sy) * Affine2d::translation(-base.x, -base.y);
}

Through throughReference(const OdDbEntity& reference, const Ink& ink, const Through& outer, Scene& scene)
{
    // The transform is left as the outer one; the caller sets the block's.
    Through inner = outer;
    // The layer is resolved through the outer Through, so layer "0" inside nested blocks takes the
    // nearest reference with a real layer.
    inner.layer = scene.style().effectiveLayer(reference, outer);
    inner.byBlockColor = ink.rgb;
    inner.byBlockWeight = ink.lineWeight;
    inner.byBlockDashes = ink.dashes;
    return inner;
}

void paintBlockReference(const OdDbEntity& entity, const Ink& ink, const Through& through, Scene& scene)
{
    const auto& reference = static_cast<const OdDbBlockReference&>(entity);
    const auto block = reference.blockTableRecord().tryOpenObjectAs<OdDbBlockTableRecord>();
    if (!block) {
        scene.notDrawn(QStringLiteral("INSERT (no block)"));
        return;
    }
    Through inner = throughReference(entity, ink, through, scene);
    // Column and row counts below 1 count as 1, so a plain reference draws one cell.
    const int columns = std::max(1, reference.columnCount()), rows = std::max(1, reference.rowCount());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            inner.transform = through.transform * cellTransform(reference, block->origin(), column, row);
            scene.drawBlock(block->objectId(), inner, &entity);
        }
    }
    // Attributes are drawn once, with the outer Through, not once per cell.
    scene.drawAttributes(reference, through);
}

void paintAttribute(const OdDbEntity& entity, const Ink& ink, const Through& through, Scene& scene)
{
    // Invisible attributes draw nothing, even when the entity itself is visible.
    if (!static_cast<const OdDbAttribute&>(entity).isInvisible())
        paintText(entity, ink, through, scene);
}

// For ATTDEF, which is listed so that it is known but drawn as nothing.
void paintNothing(const OdDbEntity&, const Ink&, const Through&, Scene&) {}

// A dimension draws the block that holds its picture, placed in the drawing already.
void paintDimension(const OdDbEntity& entity, const Ink& ink, const Through& through, Scene& scene)
{
    const OdDbTypedValues tags = static_cast<const OdDbRawEntity&>(entity).tags();
    const OdDbTypedValue* name = tagOf(tags, 2);
    const OdDbDatabase* database = entity.objectId().database();
    // Group 2 names the block. A missing name or database gives a null id, so the dimension is
    // reported as not drawn.
    const OdDbObjectId block = name && database
                                   ? database->getBlockTableId().openObjectAs<OdDbBlockTable>()->getAt(name->string())
                                   : OdDbObjectId();
    if (block.isNull()) {
        scene.notDrawn(QStringLiteral("DIMENSION (no block)"));
        return;
    }
    // Here the block is drawn with the outer transform alone, since its picture is already in
    // place.
    scene.drawBlock(block, throughReference(entity, ink, through, scene), &entity);
}

}  // namespace

PainterRow PainterFor(const QString& dxfName)
{
    // Built once, on the first call. The second value, true, marks the two kinds that draw a block
    // through scene.drawBlock.
    static const QHash<QString, PainterRow> kPainters{
        {QStringLiteral("LINE"), {paintLine}},
        {QStringLiteral("LWPOLYLINE"), {paintLightweightPolyline}},
        {QStringLiteral("POLYLINE"), {paintPolylineWithVertices}},
        {QStringLiteral("CIRCLE"), {paintCircle}},
        {QStringLiteral("ARC"), {paintArc}},
        {QStringLiteral("ELLIPSE"), {paintEllipse}},
        {QStringLiteral("POINT"), {paintPoint}},
        {QStringLiteral("TEXT"), {paintText}},
        {QStringLiteral("ATTRIB"), {paintAttribute}},
        {QStringLiteral("ATTDEF"), {paintNothing}},
        {QStringLiteral("MTEXT"), {paintMultiLineText}},
        {QStringLiteral("SOLID"), {paintFilledQuadrilateral}},
        {QStringLiteral("TRACE"), {paintFilledQuadrilateral}},
        {QStringLiteral("HATCH"), {paintHatch}},
        {QStringLiteral("INSERT"), {paintBlockReference, true}},
        {QStringLiteral("DIMENSION"), {paintDimension, true}},
    };
    // An unknown name gives a default PainterRow.
    return kPainters.value(dxfName);
}

}  // namespace render
