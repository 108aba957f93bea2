/*
 * Builds small DXF drawings as group-code text, renders them to a picture, and reads the picture's
 * SVG back into points that tests can check. The record builders (layer, linetype, block, line)
 * return fragments that drawing() puts into HEADER, TABLES, BLOCKS and ENTITIES sections.
 * renderText() reads that text into a database and hands it to the renderer. drawnPaths() first
 * collects each style class's colour and stroke width from the style sheet. It then parses every
 * path element's d data into pieces of points, sampling cubic curves at 16 points each.
 */
#include "tests/platform/render/RenderTestSupport.h"

#include "platform/oda/OdDbDatabase.h"

#include <QRegularExpression>
#include <cmath>
#include <map>
#include <sstream>

namespace render_test {

// The HEADER section and the LTYPE table are written only when given, and the LTYPE table always
// comes before the LAYER table. Empty blocks or entities still yield their sections, so a drawing
// with no entities is still complete.
QByteArray drawing(const QByteArray& layers, const QByteArray& blocks, const QByteArray& entities,
                   const QByteArray& linetypes, const QByteArray& header)
{
    return (header.isEmpty() ? QByteArray() : "  0\nSECTION\n  2\nHEADER\n" + header + "  0\nENDSEC\n")
           + "  0\nSECTION\n  2\nTABLES\n"
           + (linetypes.isEmpty() ? QByteArray() : "  0\nTABLE\n  2\nLTYPE\n" + linetypes + "  0\nENDTAB\n")
           + "  0\nTABLE\n  2\nLAYER\n" + layers + "  0\nENDTAB\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nBLOCKS\n" + blocks + "  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

QByteArray layer(const QByteArray& name, int color, int flags)
{
    // Every layer is given the CONTINUOUS line type; flags go to group 70 and the colour number to
    // group 62.
    return "  0\nLAYER\n  2\n" + name + "\n 70\n" + QByteArray::number(flags) + "\n 62\n" + QByteArray::number(color)
           + "\n  6\nCONTINUOUS\n";
}

QByteArray linetype(const QByteArray& name, const std::vector<double>& dashes)
{
    // Group 40 holds the pattern length, which is the sum of the absolute sizes: {0.5, -0.25, 0}
    // gives 0.75, and group 73 gives a count of 3.
    double length = 0;
    for (const double dash : dashes)
        length += std::abs(dash);
    QByteArray record = "  0\nLTYPE\n  2\n" + name + "\n 70\n0\n  3\n\n 72\n65\n 73\n" + QByteArray::number(int(dashes.size()))
                        + "\n 40\n" + QByteArray::number(length) + "\n";
    for (const double dash : dashes)
        record += " 49\n" + QByteArray::number(dash) + "\n 74\n0\n";
    return record;
}

QByteArray block(const QByteArray& name, const QByteArray& entities, double baseX, double baseY)
{
    // The block is on layer 0, and its base point is written with z fixed at 0.
    return "  0\nBLOCK\n  8\n0\n  2\n" + name + "\n 70\n0\n 10\n" + QByteArray::number(baseX) + "\n 20\n"
           + QByteArray::number(baseY) + "\n 30\n0\n" + entities + "  0\nENDBLK\n";
}

QByteArray line(double x1, double y1, double x2, double y2, const QByteArray& extra)
{
    // The extra codes go right after the layer code and before the coordinates, so callers can add
    // a colour or line type to a line. No z codes are written.
    return "  0\nLINE\n  8\n0\n" + extra + " 10\n" + QByteArray::number(x1) + "\n 20\n" + QByteArray::number(y1)
           + "\n 11\n" + QByteArray::number(x2) + "\n 21\n" + QByteArray::number(y2) + "\n";
}

render::Picture renderText(const QByteArray& dxf, const render::RenderOptions& options)
{
    // The text is read as if it were a file named fixture.dxf. The database lives only until this
    // function returns.
    const std::unique_ptr<OdDbDatabase> database = odReadDxfData(dxf, QStringLiteral("fixture.dxf"));
    return render::RenderDrawing(*database, options);
}

std::vector<DrawnPath> drawnPaths(const render::Picture& picture)
{
    // An element's colour and width are its class's in the style sheet.
    std::map<QString, std::string> classColors;
    std::map<QString, double> classWidths;
    // Captures the class (a lowercase letter and digits), a six-digit lowercase colour, and the
    // rest of the rule. Only the first property of a rule may be stroke or fill. For
    // ".a1{stroke:#ff0000;stroke-width:0.5}" this gives class a1, colour #ff0000 and width 0.5.
    static const QRegularExpression paint(QStringLiteral(R"re(\.([a-z][0-9]+)\{(?:stroke|fill):(#[0-9a-f]{6})([^}]*)\})re"));
    static const QRegularExpression width(QStringLiteral(R"re(stroke-width:([-0-9.e]+))re"));
    auto paints = paint.globalMatch(QString::fromStdString(picture.styles));
    while (paints.hasNext()) {
        const QRegularExpressionMatch match = paints.next();
        // When a class appears twice, its later rule replaces the earlier one.
        classColors[match.captured(1)] = match.captured(2).toStdString();
        const QRegularExpressionMatch widthMatch = width.match(match.captured(3));
        if (widthMatch.hasMatch())
            classWidths[match.captured(1)] = widthMatch.captured(1).toDouble();
    }
    std::vector<DrawnPath> paths;
    // Only path elements whose class attribute comes right after "<path" and before d are matched.
    // Other shapes are not read.
    static const QRegularExpression element(QStringLiteral(R"re(<path class="([a-z][0-9]+)"[^>]* d="([^"]*)")re"));
    auto matches = element.globalMatch(QString::fromStdString(picture.elements()));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        DrawnPath path;
        const auto color = classColors.find(match.captured(1));
        // A class that has no colour rule yields this text instead of a colour, so a failing
        // comparison shows the gap.
        path.color = color == classColors.end() ? "(class without a colour)" : color->second;
        if (const auto classWidth = classWidths.find(match.captured(1)); classWidth != classWidths.end())
            path.strokeWidth = classWidth->second;
        // Spaces are put around each command letter so that ">>" can split "M1 2L3 4" into tokens.
        // Numbers must already be separated by spaces. Lowercase commands other than h are not
        // recognised.
        std::istringstream in(match.captured(2).replace(QRegularExpression(QStringLiteral("([MLHVCZh])")), QStringLiteral(" \\1 ")).toStdString());
        std::string command;
        // The current point carries over between commands: H changes only x and V changes only y.
        render::Point2d last;
        while (in >> command) {
            if (command == "M") {
                // M starts a new piece. L, H, V and C append to the latest piece, so the d data
                // must begin with M.
                path.pieces.emplace_back();
                in >> last.x >> last.y;
                path.pieces.back().push_back(last);
            } else if (command == "L") {
                in >> last.x >> last.y;
                path.pieces.back().push_back(last);
            } else if (command == "H") {
                in >> last.x;
                path.pieces.back().push_back(last);
            } else if (command == "V") {
                in >> last.y;
                path.pieces.back().push_back(last);
            } else if (command == "C") {
                render::Point2d c1, c2, end;
                in >> c1.x >> c1.y >> c2.x >> c2.y >> end.x >> end.y;
                // Samples t from 1/16 to 1 and skips t=0, because the start point is already the
                // last point of the piece. At t=0.5 each coordinate is (last + 3·c1 + 3·c2 +
                // end)/8.
                for (int i = 1; i <= 16; ++i) {
                    const double t = i / 16.0, s = 1 - t;
                    path.pieces.back().push_back(
                        {s * s * s * last.x + 3 * s * s * t * c1.x + 3 * s * t * t * c2.x + t * t * t * end.x,
                         s * s * s * last.y + 3 * s * s * t * c1.y + 3 * s * t * t * c2.y + t * t * t * end.y});
                }
                last = end;
            } else if (command == "Z") {
                // Z moves the current point back to the piece's start but adds no point, so the
                // closing edge is absent from the points.
                last = path.pieces.back().front();
            } else if (command == "h") {
                // The relative h amount is read and dropped, so it moves neither the current point
                // nor the piece.
                double ignored = 0;
                in >> ignored;
            }
        }
        paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace render_test
