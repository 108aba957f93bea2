// The renderer on small drawings: where references place their blocks, how
// bulges bend, which colour and which layers show, and what it cannot draw.
#include "tests/platform/render/RenderTestSupport.h"

#include "platform/render/AciColors.h"
#include "platform/render/PlainText.h"
#include "platform/render/SvgCanvas.h"
#include "tests/support/NestedBlockDrawings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace render_test;
using render::Point2d;

namespace {

// An empty layer section, for drawings that need no layer records.
const QByteArray kNoLayers;

// Builds INSERT entity text: group 8 is the layer and 2 the block name. fields is appended as it
// stands, so it must be whole code/value lines, each ending in a newline.
QByteArray reference(const QByteArray& name, const QByteArray& fields, const QByteArray& layerName = "0")
{
    return "  0\nINSERT\n  8\n" + layerName + "\n  2\n" + name + "\n" + fields;
}

// Flattens each piece of each drawn path in drawing order, so expected points must be listed in
// that order.
std::vector<Point2d> allPoints(const render::Picture& picture)
{
    std::vector<Point2d> points;
    for (const DrawnPath& path : drawnPaths(picture))
        for (const auto& piece : path.pieces)
            points.insert(points.end(), piece.begin(), piece.end());
    return points;
}

// One colour per drawn path, in drawing order.
std::vector<std::string> colors(const render::Picture& picture)
{
    std::vector<std::string> found;
    for (const DrawnPath& path : drawnPaths(picture))
        found.push_back(path.color);
    return found;
}

void expectNear(const std::vector<Point2d>& actual, const std::vector<Point2d>& expected)
{
    // The sizes are asserted first so the loop never indexes past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-6) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-6) << "point " << i;
    }
}

}  // namespace

// A block holding the line (1,0)-(2,0) with base point (1,0), placed in many ways.
struct PlacementCase {
    const char* name;
    QByteArray blocks;
    QByteArray entities;
    std::vector<Point2d> expected;   // the line's ends, reference after reference
};

class BlockPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(BlockPlacement, PutsTheBlockLineWhereTheReferencesTakeIt)
{
    const PlacementCase& c = GetParam();
    // drawing() assembles the DXF text from layers, blocks and entities, and renderText reads and
    // draws it.
    expectNear(allPoints(renderText(drawing(kNoLayers, c.blocks, c.entities))), c.expected);
}

// The base point (1,0) is subtracted first, so the line's local ends are (0,0) and (1,0). In the
// quarter-turn case, scaled by 3 and 2 they become (0,0) and (3,0), turned 90° they become (0,0)
// and (0,3), and moved by (5,7) they become (5,7) and (5,10).
const QByteArray kUnitBlock = block("U", line(1, 0, 2, 0), 1, 0);

// The -Z extrusion turns the entity's X axis to -X, so the insertion point (5,0) lands at (-5,0)
// and the end (1,0) at (-6,0). When nested, the inner reference puts the line at (1,0)-(3,0) in
// OUTER, and the outer quarter turn and move give (10,1)-(10,3). Groups 70/71 are the column and
// row counts, and 44/45 their spacings; a turned grid steps its columns up Y.
INSTANTIATE_TEST_SUITE_P(
    Transforms, BlockPlacement,
    ::testing::Values(
        PlacementCase{"moved", kUnitBlock, reference("U", " 10\n5\n 20\n7\n"), {{5, 7}, {6, 7}}},
        PlacementCase{"scaled unevenly and turned a quarter",
                      kUnitBlock, reference("U", " 10\n5\n 20\n7\n 41\n3\n 42\n2\n 50\n90\n"), {{5, 7}, {5, 10}}},
        PlacementCase{"mirrored in X", kUnitBlock, reference("U", " 10\n0\n 20\n0\n 41\n-2\n"), {{0, 0}, {-2, 0}}},
        PlacementCase{"seen from below (extrusion -Z)", kUnitBlock,
                      reference("U", " 10\n5\n 20\n0\n210\n0\n220\n0\n230\n-1\n"), {{-5, 0}, {-6, 0}}},
        PlacementCase{"nested: the outer reference places the inner one",
                      kUnitBlock + block("OUTER", reference("U", " 10\n1\n 20\n0\n 41\n2\n 42\n2\n")),
                      reference("OUTER", " 10\n10\n 20\n0\n 50\n90\n"), {{10, 1}, {10, 3}}},
        PlacementCase{"a grid of 2 columns and 2 rows",
                      kUnitBlock, reference("U", " 10\n0\n 20\n0\n 70\n2\n 71\n2\n 44\n10\n 45\n100\n"),
                      {{0, 0}, {1, 0}, {10, 0}, {11, 0}, {0, 100}, {1, 100}, {10, 100}, {11, 100}}},
        PlacementCase{"a grid turned with its reference",
                      kUnitBlock, reference("U", " 10\n0\n 20\n0\n 50\n90\n 70\n2\n 44\n10\n"),
                      {{0, 0}, {0, 1}, {0, 10}, {0, 11}}}));

struct BulgeCase {
    const char* name;
    double bulge;
    Point2d through;   // the arc's middle
};

class PolylineBulges : public ::testing::TestWithParam<BulgeCase> {};

// From (0,0) to (2,0): a bulge of 1 is a half circle, its sign the side it turns to.
TEST_P(PolylineBulges, BendTheSegmentIntoTheArcTheyDescribe)
{
    const BulgeCase& c = GetParam();
    // Group 90 gives two vertices and 70 an open polyline; the bulge 42 belongs to the first
    // vertex and bends the segment to the next one.
    const QByteArray polyline = "  0\nLWPOLYLINE\n  8\n0\n 90\n2\n 70\n0\n 10\n0\n 20\n0\n 42\n"
                                + QByteArray::number(c.bulge) + "\n 10\n2\n 20\n0\n";
    const std::vector<Point2d> points = allPoints(renderText(drawing(kNoLayers, {}, polyline)));
    ASSERT_FALSE(points.empty());
    // The included angle is 4·atan|bulge|, and with a chord of 2 the radius is 1/sin(angle/2).
    // Bulge 1 gives π and radius 1; tan(π/8) gives π/2 and radius √2.
    const double angle = 4 * std::atan(std::abs(c.bulge));
    const double radius = 1 / std::sin(angle / 2);
    // Every point lies on the circle through both ends and the expected middle.
    const double centerY = c.through.y + (c.through.y < 0 ? radius : -radius);
    double closest = 1e9;
    for (const Point2d& p : points) {
        EXPECT_NEAR(std::hypot(p.x - 1, p.y - centerY), radius, 1e-3) << c.name;
        closest = std::min(closest, std::hypot(p.x - c.through.x, p.y - c.through.y));
    }
    // Without this check, a picture bending to the wrong side could still pass, as long as its
    // points lay on a circle of that radius.
    EXPECT_LT(closest, 1e-3) << c.name;
    // The drawing must end exactly on the second vertex, not merely near it.
    EXPECT_NEAR(points.back().x, 2, 1e-9);
    EXPECT_NEAR(points.back().y, 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Arcs, PolylineBulges,
                         ::testing::Values(BulgeCase{"counter-clockwise half circle", 1, {1, -1}},
                                           BulgeCase{"clockwise half circle", -1, {1, 1}},
                                           BulgeCase{"quarter circle", std::tan(M_PI / 8), {1, -(std::sqrt(2.0) - 1)}}));

TEST(PolylineWidth, IsDrawnInDrawingUnitsScaledByTheReference)
{
    // Group 43 gives the polyline a constant width of 0.5. The reference scales it by 4 to 2
    // drawing units, which is the stroke-width expected.
    const QByteArray polyline = "  0\nLWPOLYLINE\n  8\n0\n 90\n2\n 70\n0\n 43\n0.5\n 10\n0\n 20\n0\n 10\n4\n 20\n0\n";
    const render::Picture picture = renderText(
        drawing(kNoLayers, block("P", polyline), reference("P", " 10\n0\n 20\n0\n 41\n4\n 42\n4\n")));
    EXPECT_NE(picture.elements().find("stroke-width=\"2\""), std::string::npos) << picture.elements();
}

struct SplineEdgeCase {
    const char* name;
    int degree;
    std::vector<double> knots;
    std::vector<Point2d> controls;
    std::vector<double> weights;   // none: not rational
    std::vector<Point2d> onCurve;   // points the curve passes through
};

class HatchSplineEdges : public ::testing::TestWithParam<SplineEdgeCase> {};

// A solid hatch bounded by the spline and a line back to its start.
TEST_P(HatchSplineEdges, FollowTheCurveNotItsControlPoints)
{
    const SplineEdgeCase& c = GetParam();
    // Edge type 4 is a spline. Group 94 gives its degree, 73 whether it is rational, 74 whether it
    // is periodic, and 95 and 96 the knot and control point counts.
    QByteArray edge = " 72\n4\n 94\n" + QByteArray::number(c.degree) + "\n 73\n" + QByteArray(c.weights.empty() ? "0" : "1")
                      + "\n 74\n0\n 95\n" + QByteArray::number(int(c.knots.size())) + "\n 96\n"
                      + QByteArray::number(int(c.controls.size())) + "\n";
    for (const double knot : c.knots)
        edge += " 40\n" + QByteArray::number(knot, 'g', 17) + "\n";
    for (size_t i = 0; i < c.controls.size(); ++i) {
        edge += " 10\n" + QByteArray::number(c.controls[i].x) + "\n 20\n" + QByteArray::number(c.controls[i].y) + "\n";
        if (!c.weights.empty())
            edge += " 42\n" + QByteArray::number(c.weights[i], 'g', 17) + "\n";
    }
    const Point2d first = c.controls.front(), last = c.controls.back();
    // A line edge (type 1) from the last control point back to the first closes the loop. This
    // works because the clamped knots make the spline end on its end control points.
    edge += " 72\n1\n 10\n" + QByteArray::number(last.x) + "\n 20\n" + QByteArray::number(last.y) + "\n 11\n"
            + QByteArray::number(first.x) + "\n 21\n" + QByteArray::number(first.y) + "\n";
    // A SOLID hatch with one loop of two edges. Group 70 = 1 asks for a fill, and 97 and 98 say it
    // has no source objects and no seed points.
    const QByteArray hatch = "  0\nHATCH\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n  2\nSOLID\n 70\n1\n 71\n0\n 91\n1\n 92\n1\n 93\n2\n"
                             + edge + " 97\n0\n 75\n0\n 76\n1\n 98\n0\n";
    const render::Picture picture = renderText(drawing(kNoLayers, {}, hatch));
    EXPECT_TRUE(picture.notDrawn.empty());
    const std::vector<Point2d> drawn = allPoints(picture);
    ASSERT_FALSE(drawn.empty()) << picture.elements();
    // Each listed point must come within 1e-6 of a drawn vertex, so it has to be a vertex of the
    // flattening, not just near the curve.
    for (const Point2d& expected : c.onCurve) {
        double closest = 1e9;
        for (const Point2d& p : drawn)
            closest = std::min(closest, std::hypot(p.x - expected.x, p.y - expected.y));
        EXPECT_LT(closest, 1e-6) << c.name << ": (" << expected.x << ", " << expected.y << ")\n" << picture.elements();
    }
}

// Traced at mid-parameter: the parabola gives 0.5·(1,2) + 0.25·(2,0) = (1,1), and at a quarter it
// gives (0.5,0.75). The rational arc gives (0.25+0.354, 0.354+0.25)/0.854 = (√0.5, √0.5). With the
// inner knot 1, the two spans meet at (2,2), halfway between (1,2) and (3,2).
INSTANTIATE_TEST_SUITE_P(
    Splines, HatchSplineEdges,
    ::testing::Values(
        SplineEdgeCase{"a parabola", 2, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 2}, {2, 0}}, {}, {{0, 0}, {0.5, 0.75}, {1, 1}, {2, 0}}},
        SplineEdgeCase{"a quarter circle, rational", 2, {0, 0, 0, 1, 1, 1}, {{1, 0}, {1, 1}, {0, 1}},
                       {1, std::sqrt(0.5), 1}, {{1, 0}, {std::sqrt(0.5), std::sqrt(0.5)}, {0, 1}}},
        SplineEdgeCase{"two spans meeting between their middle control points", 2, {0, 0, 0, 1, 2, 2, 2},
                       {{0, 0}, {1, 2}, {3, 2}, {4, 0}}, {}, {{0, 0}, {2, 2}, {4, 0}}}));

struct MeshCase {
    const char* name;
    int flags;                 // the polyline's: 64 polyface, 16 polygon mesh
    int rows, columns;         // 71, 72
    QByteArray vertices;       // VERTEX entities
    std::vector<std::vector<Point2d>> expected;   // the pieces drawn
};

class PolylineMeshes : public ::testing::TestWithParam<MeshCase> {};

TEST_P(PolylineMeshes, DrawTheEdgesTheyShow)
{
    const MeshCase& c = GetParam();
    // Group 66 says vertices follow, and SEQEND ends them. For a polyface, 71 and 72 hold the
    // vertex and face counts rather than rows and columns.
    const QByteArray polyline = "  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0\n 20\n0\n 30\n0\n 70\n" + QByteArray::number(c.flags)
                                + "\n 71\n" + QByteArray::number(c.rows) + "\n 72\n" + QByteArray::number(c.columns) + "\n"
                                + c.vertices + "  0\nSEQEND\n  8\n0\n";
    const render::Picture picture = renderText(drawing(kNoLayers, {}, polyline));
    EXPECT_TRUE(picture.notDrawn.empty());
    std::vector<std::vector<Point2d>> pieces;
    for (const DrawnPath& path : drawnPaths(picture))
        pieces.insert(pieces.end(), path.pieces.begin(), path.pieces.end());
    ASSERT_EQ(pieces.size(), c.expected.size()) << c.name << "\n" << picture.elements();
    for (size_t i = 0; i < pieces.size(); ++i)
        expectNear(pieces[i], c.expected[i]);
}

// Each face index goes into the next group from 71 on; a negative index hides the edge that starts
// at that vertex.
QByteArray meshVertex(double x, double y, int flags, std::vector<int> face = {})
{
    QByteArray vertex = "  0\nVERTEX\n  8\n0\n 10\n" + QByteArray::number(x) + "\n 20\n" + QByteArray::number(y) + "\n 30\n0\n 70\n"
                        + QByteArray::number(flags) + "\n";
    for (size_t i = 0; i < face.size(); ++i)
        vertex += " " + QByteArray::number(71 + int(i)) + "\n" + QByteArray::number(face[i]) + "\n";
    return vertex;
}

// 192 sets both 128 and 64, marking a polyface position vertex; 128 alone marks a face record.
// Polygon mesh vertices carry 64.
const QByteArray kSquareCorners =
    meshVertex(0, 0, 192) + meshVertex(1, 0, 192) + meshVertex(1, 1, 192) + meshVertex(0, 1, 192);

// Face {1,2,-3} hides the edge from vertex 3 to 1, and {3,4,-1} the edge from 1 to 3, so the
// diagonal is drawn by neither and the four sides remain. A 2×3 mesh gives 2 runs of 3 and 3 runs
// of 2. Flags 1 and 32 close both directions, so each run returns to its start.
INSTANTIATE_TEST_SUITE_P(
    Meshes, PolylineMeshes,
    ::testing::Values(
        MeshCase{"polyface: two triangles, the diagonal they share hidden", 64, 4, 2,
                 kSquareCorners + meshVertex(0, 0, 128, {1, 2, -3}) + meshVertex(0, 0, 128, {3, 4, -1}),
                 {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 1}}, {{0, 1}, {0, 0}}}},
        MeshCase{"polyface: a quadrilateral face", 64, 4, 1, kSquareCorners + meshVertex(0, 0, 128, {1, 2, 3, 4}),
                 {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 1}}, {{0, 1}, {0, 0}}}},
        MeshCase{"polygon mesh of 2 by 3, open", 16, 2, 3,
                 meshVertex(0, 0, 64) + meshVertex(1, 0, 64) + meshVertex(2, 0, 64) + meshVertex(0, 1, 64)
                     + meshVertex(1, 1, 64) + meshVertex(2, 1, 64),
                 {{{0, 0}, {1, 0}, {2, 0}}, {{0, 1}, {1, 1}, {2, 1}},
                  {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}, {{2, 0}, {2, 1}}}},
        MeshCase{"polygon mesh of 2 by 2, closed both ways", 16 | 1 | 32, 2, 2,
                 meshVertex(0, 0, 64) + meshVertex(1, 0, 64) + meshVertex(0, 1, 64) + meshVertex(1, 1, 64),
                 {{{0, 0}, {1, 0}, {0, 0}}, {{0, 1}, {1, 1}, {0, 1}}, {{0, 0}, {0, 1}, {0, 0}}, {{1, 0}, {1, 1}, {1, 0}}}}));

struct ColorCase {
    const char* name;
    QByteArray layers;
    QByteArray blocks;
    QByteArray entities;
    std::string expected;
};

class ColorResolution : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorResolution, GivesEachLineTheColourItShows)
{
    const ColorCase& c = GetParam();
    EXPECT_EQ(colors(renderText(drawing(c.layers, c.blocks, c.entities))), std::vector<std::string>{c.expected});
}

// Layer RED has colour index 1 and BLUE index 5.
const QByteArray kRedLayer = layer("RED", 1) + layer("BLUE", 5);

// Index 0 is by block: outside any block it is dark, and inside one it takes the reference's
// colour, or failing that the reference's layer's colour. Through two references, the inner line
// takes OUT's by-block colour, which takes the outer reference's 4, cyan. True colour 1193046 is
// 0x123456.
INSTANTIATE_TEST_SUITE_P(
    Colors, ColorResolution,
    ::testing::Values(
        ColorCase{"by layer", kRedLayer, {}, line(0, 0, 1, 1, "  8\nRED\n"), "#ff0000"},
        ColorCase{"its own index", kRedLayer, {}, line(0, 0, 1, 1, "  8\nRED\n 62\n3\n"), "#00ff00"},
        ColorCase{"index 7 dark on white", kRedLayer, {}, line(0, 0, 1, 1, " 62\n7\n"), "#000000"},
        ColorCase{"a hue of the table", {}, {}, line(0, 0, 1, 1, " 62\n30\n"), "#ff7f00"},
        ColorCase{"its true colour", {}, {}, line(0, 0, 1, 1, " 62\n1\n420\n1193046\n"), "#123456"},
        ColorCase{"by block outside any block: dark", {}, {}, line(0, 0, 1, 1, " 62\n0\n"), "#000000"},
        ColorCase{"by block takes the reference's own colour", kRedLayer,
                  block("B", line(0, 0, 1, 1, "  8\nBLUE\n 62\n0\n")), reference("B", " 62\n3\n", "RED"), "#00ff00"},
        ColorCase{"by block takes the colour of the reference's layer", kRedLayer,
                  block("B", line(0, 0, 1, 1, "  8\nBLUE\n 62\n0\n")), reference("B", "", "RED"), "#ff0000"},
        ColorCase{"layer 0 in a block takes the reference's layer", kRedLayer,
                  block("B", line(0, 0, 1, 1)), reference("B", "", "RED"), "#ff0000"},
        ColorCase{"a layer of its own in a block keeps it", kRedLayer,
                  block("B", line(0, 0, 1, 1, "  8\nBLUE\n")), reference("B", "", "RED"), "#0000ff"},
        ColorCase{"by block through two references", kRedLayer,
                  block("IN", line(0, 0, 1, 1, " 62\n0\n")) + block("OUT", reference("IN", " 62\n0\n")),
                  reference("OUT", " 62\n4\n"), "#00ffff"}));

struct WeightCase {
    const char* name;
    QByteArray layers;
    QByteArray entities;
    std::vector<double> pixels;   // each line's width on the picture
};

class LineWeights : public ::testing::TestWithParam<WeightCase> {};

// Lines 100 units long on a picture 1000 pixels wide: 96 pixels to the inch.
TEST_P(LineWeights, DrawEachLineAtItsWidthOnThePicture)
{
    const WeightCase& c = GetParam();
    render::RenderOptions options;
    // The picture is 1000 pixels wide, so with 100-unit lines unitsPerPixel converts stroke widths
    // back to pixels.
    options.pixelSize = 1000;
    const render::Picture picture = renderText(drawing(c.layers, {}, c.entities), options);
    const std::vector<DrawnPath> paths = drawnPaths(picture);
    ASSERT_EQ(paths.size(), c.pixels.size()) << picture.styles;
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_NEAR(paths[i].strokeWidth / picture.unitsPerPixel, c.pixels[i], 1e-6) << c.name << ", line " << i;
}

// Lineweight group 370 gives this layer 50, in hundredths of a millimetre.
const QByteArray kThickLayer = layer("THICK", 7) + "370\n50\n";

// Weight 100 is 1 mm, which is 1/25.4 inch at 96 pixels to the inch, about 3.78 pixels. Weight 13
// works out to about 0.49 pixels and is raised to 1. -1 takes the layer's weight.
INSTANTIATE_TEST_SUITE_P(
    Weights, LineWeights,
    ::testing::Values(
        WeightCase{"its own weight", {}, line(0, 0, 100, 0, "370\n100\n"), {100 / 25.4 * 96 / 100}},
        WeightCase{"thin weights show at a pixel", {}, line(0, 0, 100, 0, "370\n13\n"), {1}},
        WeightCase{"by layer", kThickLayer, line(0, 0, 100, 0, "  8\nTHICK\n370\n-1\n"), {50 / 25.4 * 96 / 100}},
        WeightCase{"lines of one colour and two weights keep theirs", {},
                   line(0, 0, 100, 0, "370\n100\n") + line(0, 10, 100, 10, "370\n50\n")
                       + line(0, 20, 100, 20, "370\n100\n"),
                   {100 / 25.4 * 96 / 100, 50 / 25.4 * 96 / 100, 100 / 25.4 * 96 / 100}}));

struct DashCase {
    const char* name;
    QByteArray layers;
    QByteArray blocks;
    QByteArray entities;
    QByteArray header;
    std::string expected;   // the line's stroke-dasharray; empty for a continuous line
};

class LineTypes : public ::testing::TestWithParam<DashCase> {};

TEST_P(LineTypes, DrawTheirDashesAtTheScaleTheLineIsDrawnAt)
{
    const DashCase& c = GetParam();
    // Positive lengths are dashes, negative ones gaps, and 0 a dot.
    const QByteArray linetypes = linetype("CONTINUOUS", {}) + linetype("DASHED", {0.5, -0.25})
                                 + linetype("DASHDOT", {-0.25, 0, -0.25, 0.5});
    // The header argument carries header variables such as $LTSCALE, for the scaling case.
    const render::Picture picture = renderText(drawing(c.layers, c.blocks, c.entities, linetypes, c.header));
    const std::string elements = picture.elements();
    ASSERT_EQ(drawnPaths(picture).size(), 1u) << elements;
    const std::string attribute = "stroke-dasharray=\"";
    const size_t at = elements.find(attribute);
    // Takes the value of the first stroke-dasharray attribute, or an empty string when there is
    // none.
    const std::string dashes =
        at == std::string::npos ? std::string() : elements.substr(at + attribute.size(), elements.find('"', at + attribute.size()) - at - attribute.size());
    EXPECT_EQ(dashes, c.expected) << c.name << "\n" << elements;
}

const QByteArray kDashedLayer = layer("DASHES", 7) + "  6\nDASHED\n";

// A pattern opening with a gap gets a zero dash before it, and a pattern ending on a dash gets a
// zero gap after it, so "0 0.25 0 0.25 0.5 0". Scaling multiplies 0.5 and 0.25 by $LTSCALE 10, the
// entity's 2 and the reference's 3, giving 30 and 15.
INSTANTIATE_TEST_SUITE_P(
    Dashes, LineTypes,
    ::testing::Values(
        DashCase{"its own line type", {}, {}, line(0, 0, 10, 0, "  6\nDASHED\n"), {}, "0.5 0.25"},
        DashCase{"its layer's", kDashedLayer, {}, line(0, 0, 10, 0, "  8\nDASHES\n"), {}, "0.5 0.25"},
        DashCase{"a continuous one has none", kDashedLayer, {}, line(0, 0, 10, 0, "  8\nDASHES\n  6\nCONTINUOUS\n"),
                 {}, ""},
        DashCase{"a pattern beginning with a gap, with a dot", {}, {}, line(0, 0, 10, 0, "  6\nDASHDOT\n"), {},
                 "0 0.25 0 0.25 0.5 0"},
        DashCase{"scaled by the drawing, the entity and the reference", {},
                 block("B", line(0, 0, 10, 0, "  6\nDASHED\n 48\n2\n")), reference("B", " 41\n3\n 42\n3\n"),
                 "  9\n$LTSCALE\n 40\n10\n", "30 15"},
        DashCase{"by block takes the reference's", {}, block("B", line(0, 0, 10, 0, "  6\nBYBLOCK\n")),
                 reference("B", "  6\nDASHED\n"), {}, "0.5 0.25"},
        DashCase{"by block outside blocks is continuous", {}, {}, line(0, 0, 10, 0, "  6\nBYBLOCK\n"), {}, ""}));

TEST(AciTable, HasTheFixedColoursAndTheHueSteps)
{
    // Indexes 1 to 8 are fixed colours. From 10 on the table steps through hues: 10 full, 11
    // paler, 12 darker, and 20 the next hue. 250 starts the greys.
    EXPECT_EQ(render::AciToRgb(1), 0xFF0000u);
    EXPECT_EQ(render::AciToRgb(5), 0x0000FFu);
    EXPECT_EQ(render::AciToRgb(8), 0x808080u);
    EXPECT_EQ(render::AciToRgb(10), 0xFF0000u);
    EXPECT_EQ(render::AciToRgb(11), 0xFF7F7Fu);
    EXPECT_EQ(render::AciToRgb(12), 0xA50000u);
    EXPECT_EQ(render::AciToRgb(20), 0xFF3F00u);
    EXPECT_EQ(render::AciToRgb(21), 0xFF9F7Fu);
    EXPECT_EQ(render::AciToRgb(140), 0x00BFFFu);
    EXPECT_EQ(render::AciToRgb(250), 0x333333u);
}

struct VisibilityCase {
    const char* name;
    QByteArray layers;
    QByteArray blocks;
    QByteArray entities;
    std::optional<QStringList> page;
    std::vector<Point2d> expected;   // the lines that show
};

class LayerVisibility : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(LayerVisibility, DrawsOnlyWhatItsLayersShow)
{
    const VisibilityCase& c = GetParam();
    render::RenderOptions options;
    // A missing page (nullopt) draws the whole drawing, honouring freezing and off. A page list
    // names the layers to show.
    options.layers = c.page;
    expectNear(allPoints(renderText(drawing(c.layers, c.blocks, c.entities), options)), c.expected);
}

// FROZEN is frozen (70 bit 1), OFF has a negative colour.
const QByteArray kStateLayers = layer("SHOWN", 1) + layer("FROZEN", 1, 1) + layer("OFF", -1);
// The first line stays on layer 0 and the second is on SHOWN. A reference on OFF hides only the
// layer-0 line; a frozen reference hides both.
const QByteArray kTwoLineBlock = block("B", line(0, 0, 1, 0) + line(0, 5, 1, 5, "  8\nSHOWN\n"));

// Page layer names match without regard to case, since "frozen" selects FROZEN. A page overrides
// freezing but not a layer being off.
INSTANTIATE_TEST_SUITE_P(
    Layers, LayerVisibility,
    ::testing::Values(
        VisibilityCase{"frozen and off layers hide their lines", kStateLayers, {},
                       line(0, 0, 1, 0, "  8\nSHOWN\n") + line(0, 1, 1, 1, "  8\nFROZEN\n")
                           + line(0, 2, 1, 2, "  8\nOFF\n"),
                       std::nullopt, {{0, 0}, {1, 0}}},
        VisibilityCase{"a reference on a frozen layer hides its whole block", kStateLayers, kTwoLineBlock,
                       reference("B", "", "FROZEN"), std::nullopt, {}},
        VisibilityCase{"a reference on a layer that is off hides only its layer-0 lines", kStateLayers,
                       kTwoLineBlock, reference("B", "", "OFF"), std::nullopt, {{0, 5}, {1, 5}}},
        VisibilityCase{"a page shows its layers, frozen or not, and hides the others", kStateLayers, {},
                       line(0, 0, 1, 0, "  8\nSHOWN\n") + line(0, 1, 1, 1, "  8\nFROZEN\n"),
                       QStringList{QStringLiteral("frozen")}, {{0, 1}, {1, 1}}},
        VisibilityCase{"a page leaves layers that are off hidden", kStateLayers, {}, line(0, 2, 1, 2, "  8\nOFF\n"),
                       QStringList{QStringLiteral("OFF")}, {}}));

TEST(NotDrawn, TypesItCannotDrawAreCountedInAComment)
{
    // Two SPLINEs carrying only a flag and one entity of unknown type are each counted by name,
    // and only the line's two points are drawn.
    const QByteArray entities = line(0, 0, 1, 1) + "  0\nSPLINE\n  8\n0\n 70\n8\n  0\nSPLINE\n  8\n0\n 70\n8\n"
                                + "  0\nWIDGET\n  8\n0\n 10\n0\n 20\n0\n";
    const render::Picture picture = renderText(drawing(kNoLayers, {}, entities));
    EXPECT_EQ(picture.notDrawn, (std::map<QString, int>{{QStringLiteral("SPLINE"), 2}, {QStringLiteral("WIDGET"), 1}}));
    const std::string svg = picture.document();
    EXPECT_NE(svg.find("<!-- not drawn: 2 SPLINE, 1 WIDGET -->"), std::string::npos) << svg;
    EXPECT_EQ(allPoints(picture).size(), 2u);
}

TEST(NotDrawn, ADrawingItDrawsWholeHasNoSuchComment)
{
    EXPECT_EQ(renderText(drawing(kNoLayers, {}, line(0, 0, 1, 1))).document().find("not drawn"), std::string::npos);
}

struct NestingCase {
    nested_blocks::Shape shape;
    const char* name;
};

class BlockNesting : public ::testing::TestWithParam<NestingCase> {};

// Blocks that hold themselves or nest deep end with a picture, each definition drawn
// where it is placed up to the reference that would start over.
TEST_P(BlockNesting, EndsWithAPicture)
{
    const nested_blocks::Drawing nested = nested_blocks::make(GetParam().shape);
    // The nested drawing is built straight as a database, so it is drawn without going through DXF
    // text.
    const render::Picture picture = render::RenderDrawing(*nested.database);
    EXPECT_FALSE(picture.elements().empty()) << GetParam().name;
    // Only the two cyclic shapes must report one kind of entity not drawn; the deep shapes just
    // have to finish with a picture.
    if (GetParam().shape == nested_blocks::Shape::HoldsItself || GetParam().shape == nested_blocks::Shape::TwoHoldEachOther) {
        EXPECT_EQ(picture.notDrawn.size(), 1u) << GetParam().name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cycles, BlockNesting,
                         ::testing::Values(NestingCase{nested_blocks::Shape::HoldsItself, "holds itself"},
                                           NestingCase{nested_blocks::Shape::TwoHoldEachOther, "two hold each other"},
                                           NestingCase{nested_blocks::Shape::Deep, "20,000 deep"},
                                           NestingCase{nested_blocks::Shape::TwiceAtEachLevel, "twice at 30 levels"}));

TEST(Texts, KeepTheirAlignmentRotationAndWidth)
{
    // Height 40 is 2, rotation 50 is 90°, and width factor 41 is 0.5. Justification 72 = 1 centres
    // the text, which is then placed at the alignment point 11/21 (5,5) rather than at 10/20.
    const QByteArray text = "  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n2\n  1\nA&B\n 50\n90\n 41\n0.5\n 72\n1\n 11\n5\n 21\n5\n";
    const render::Picture picture = renderText(drawing(kNoLayers, {}, text));
    // Centred on the alignment point, turned a quarter, half as wide as high (font 2/0.72).
    EXPECT_NE(picture.elements().find("text-anchor=\"middle\""), std::string::npos) << picture.elements();
    EXPECT_NE(picture.elements().find(">A&amp;B</text>"), std::string::npos) << picture.elements();
    const std::string prefix = "transform=\"matrix(";
    const size_t at = picture.elements().find(prefix);
    ASSERT_NE(at, std::string::npos);
    double a, b, c, d, e, f;
    // a and b are the text's X axis, turned to vertical and scaled by the width factor 0.5; c and
    // d are its Y axis, and e and f the alignment point.
    ASSERT_EQ(std::sscanf(picture.elements().c_str() + at + prefix.size(), "%lf %lf %lf %lf %lf %lf", &a, &b, &c, &d, &e, &f), 6);
    const double size = 2 / 0.72 / 100;
    EXPECT_NEAR(a, 0, 1e-6);
    EXPECT_NEAR(b, 0.5 * size, 1e-6);
    EXPECT_NEAR(c, size, 1e-6);
    EXPECT_NEAR(d, 0, 1e-6);
    EXPECT_NEAR(e, 5, 1e-6);
    EXPECT_NEAR(f, 5, 1e-6);
}

TEST(Texts, ShowOnlyVisibleAttributes)
{
    // Flag 70 = 1 makes the second attribute invisible; SEQEND closes the attributes of the
    // reference.
    const QByteArray attributes = "  0\nATTRIB\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\nSHOWN\n  2\nA\n 70\n0\n"
                                  "  0\nATTRIB\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\nHIDDEN\n  2\nB\n 70\n1\n  0\nSEQEND\n  8\n0\n";
    const QByteArray blocks = block("B", line(0, 0, 1, 0) + "  0\nATTDEF\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\nDEF\n  3\nP\n  2\nA\n 70\n0\n");
    // Group 66 on the reference says attributes follow it. The ATTDEF inside the block is not
    // drawn, so its text DEF must not show.
    const render::Picture picture = renderText(drawing(kNoLayers, blocks, reference("B", " 66\n1\n 10\n0\n 20\n0\n") + attributes));
    EXPECT_NE(picture.elements().find(">SHOWN<"), std::string::npos) << picture.elements();
    EXPECT_EQ(picture.elements().find(">HIDDEN<"), std::string::npos);
    EXPECT_EQ(picture.elements().find(">DEF<"), std::string::npos);
}

TEST(SvgNumbers, AreShortWithEightSignificantDigits)
{
    // Eight significant digits give 666.66667 and 0.02777778. Tiny values and NaN are written as
    // 0, while 1e-4 stays and 2.5e-5 switches to exponent form.
    const std::vector<std::pair<double, std::string>> cases{
        {0, "0"},           {1e-12, "0"},         {-1e-10, "0"},          {5, "5"},
        {-0.5, "-0.5"},     {123.456, "123.456"}, {1.0 / 36, "0.02777778"}, {2.0 / 3 * 1000, "666.66667"},
        {0.99999999999, "1"}, {1e-4, "0.0001"},   {2.5e-5, "2.5e-05"},     {1234567890123.0, "1.2345679e+12"},
        {std::nan(""), "0"}};
    for (const auto& [value, expected] : cases) {
        std::string written;
        render::AppendNumber(written, value);
        EXPECT_EQ(written, expected) << value;
    }
}

TEST(PlainText, TakesFormattingOutOfMultiLineText)
{
    EXPECT_EQ(render::PlainMultiLineText(QStringLiteral("\\fArial|b1;{\\H2x;AB}\\PC\\~D\\S1^2;%%d\\\\")),
              (QStringList{QStringLiteral("AB"), QStringLiteral("C D1/2\u00B0\\")}));
    // %%c becomes the diameter sign, %%p becomes ±, the %%u underline toggle vanishes, and %%%
    // becomes a single %.
    EXPECT_EQ(render::PlainSingleLineText(QStringLiteral("%%c10 %%p0.1 %%u100%%%")), QStringLiteral("\u230010 \u00B10.1 100%"));
}
