#include "platform/render/SvgCanvas.h"

#include <charconv>
#include <cmath>

namespace render {

namespace {

// Text is written at this size and scaled down, as viewers round tiny font sizes.
constexpr double kFontSize = 100;
// Average advance of a character, in font sizes, for the box of a text.
constexpr double kAdvance = 0.6;

void appendColor(std::string& out, uint32_t rgb)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '#';
    for (int shift = 20; shift >= 0; shift -= 4)
        out += kHex[(rgb >> shift) & 0xF];
}

}  // namespace

void AppendNumber(std::string& out, double value)
{
    if (!std::isfinite(value))
        value = 0;
    if (std::abs(value) < 1e-9)
        value = 0;
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 8);
    out.append(buffer, result.ptr);
}

void AppendXmlText(std::string& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    for (const char ch : utf8) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (static_cast<unsigned char>(ch) >= 0x20)
                out += ch;
        }
    }
}

void Box::add(Point2d p)
{
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
}

void SvgPath::add(char command, std::initializer_list<Point2d> points)
{
    m_data += command;
    bool first = true;
    for (const Point2d& p : points) {
        if (!first)
            m_data += ' ';
        first = false;
        AppendNumber(m_data, p.x);
        m_data += ' ';
        AppendNumber(m_data, p.y);
        m_hull.push_back(p);
    }
}

void SvgPath::moveTo(Point2d p)
{
    add('M', {p});
}

void SvgPath::lineTo(Point2d p)
{
    add('L', {p});
}

void SvgPath::close()
{
    m_data += 'Z';
}

void SvgPath::ellipseArc(Point2d c, Point2d u, Point2d v, double t0, double t1, bool join)
{
    const auto at = [&](double t) {
        return Point2d{c.x + u.x * std::cos(t) + v.x * std::sin(t), c.y + u.y * std::cos(t) + v.y * std::sin(t)};
    };
    const auto tangent = [&](double t) {
        return Point2d{-u.x * std::sin(t) + v.x * std::cos(t), -u.y * std::sin(t) + v.y * std::cos(t)};
    };
    if (m_data.empty() || !join)
        moveTo(at(t0));
    else
        lineTo(at(t0));
    // Pieces of at most a quarter turn, each a cubic with handles 4/3 tan(step/4) long.
    const int pieces = std::max(1, int(std::ceil(std::abs(t1 - t0) / (M_PI / 2) - 1e-9)));
    const double step = (t1 - t0) / pieces;
    const double handle = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        const double a = t0 + step * i, b = a + step;
        const Point2d p0 = at(a), p1 = at(b), d0 = tangent(a), d1 = tangent(b);
        add('C', {{p0.x + d0.x * handle, p0.y + d0.y * handle}, {p1.x - d1.x * handle, p1.y - d1.y * handle}, p1});
    }
}

void SvgCanvas::beginElement(std::string_view tag, uint32_t rgb, std::string_view paint)
{
    m_content += '<';
    m_content += tag;
    m_content += ' ';
    m_content += paint;
    m_content += "=\"";
    appendColor(m_content, rgb);
    m_content += '"';
}

void SvgCanvas::addBox(const SvgPath& path)
{
    for (const Point2d& p : path.hull())
        m_box.add(p);
}

void SvgCanvas::stroke(const SvgPath& path, uint32_t rgb, int lineWeight)
{
    if (path.empty())
        return;
    m_weights.insert(lineWeight);
    beginElement("path", rgb, "stroke");
    m_content += " class=\"w";
    m_content += std::to_string(lineWeight);
    m_content += "\" d=\"";
    m_content += path.data();
    m_content += "\"/>\n";
    addBox(path);
}

void SvgCanvas::strokeWide(const SvgPath& path, uint32_t rgb, double width)
{
    if (path.empty())
        return;
    beginElement("path", rgb, "stroke");
    m_content += " stroke-linecap=\"butt\" stroke-width=\"";
    AppendNumber(m_content, width);
    m_content += "\" d=\"";
    m_content += path.data();
    m_content += "\"/>\n";
    addBox(path);
}

void SvgCanvas::fill(const SvgPath& path, uint32_t rgb, int lineWeight)
{
    if (path.empty())
        return;
    m_weights.insert(lineWeight);
    // Outlined in the same colour, so that a fill thinner than a pixel still shows.
    beginElement("path", rgb, "fill");
    m_content += " stroke=\"";
    appendColor(m_content, rgb);
    m_content += "\" fill-rule=\"evenodd\" class=\"w";
    m_content += std::to_string(lineWeight);
    m_content += "\" d=\"";
    m_content += path.data();
    m_content += "\"/>\n";
    addBox(path);
}

void SvgCanvas::dot(Point2d p, uint32_t rgb)
{
    beginElement("path", rgb, "stroke");
    m_content += " class=\"pt\" d=\"M";
    AppendNumber(m_content, p.x);
    m_content += ' ';
    AppendNumber(m_content, p.y);
    m_content += "h0\"/>\n";
    m_box.add(p);
}

void SvgCanvas::text(const QString& text, const Affine2d& placement, std::string_view anchor, uint32_t rgb,
                     double fitLength)
{
    if (text.trimmed().isEmpty())
        return;
    const Affine2d m = placement * Affine2d::scaling(1 / kFontSize, 1 / kFontSize);
    beginElement("text", rgb, "fill");
    m_content += " font-size=\"";
    AppendNumber(m_content, kFontSize);
    m_content += "\" transform=\"matrix(";
    const double values[] = {m.a, m.b, m.c, m.d, m.e, m.f};
    for (size_t i = 0; i < 6; ++i) {
        if (i)
            m_content += ' ';
        AppendNumber(m_content, values[i]);
    }
    m_content += ")\"";
    if (anchor != "start") {
        m_content += " text-anchor=\"";
        m_content += anchor;
        m_content += '"';
    }
    const double length = fitLength > 0 ? fitLength : text.size() * kAdvance;
    if (fitLength > 0) {
        m_content += " textLength=\"";
        AppendNumber(m_content, fitLength * kFontSize);
        m_content += "\" lengthAdjust=\"spacingAndGlyphs\"";
    }
    m_content += '>';
    AppendXmlText(m_content, text);
    m_content += "</text>\n";
    const double left = anchor == "middle" ? -length / 2 : anchor == "end" ? -length : 0;
    for (const Point2d corner : {Point2d{left, 0.25}, Point2d{left + length, 0.25}, Point2d{left, -0.8},
                                 Point2d{left + length, -0.8}})
        m_box.add(placement.apply(corner.x, corner.y));
}

}  // namespace render
