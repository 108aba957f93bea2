#include "platform/render/SvgCanvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace render {

namespace {

// Text is written at this size and scaled down, as viewers round tiny font sizes.
constexpr double kFontSize = 100;
// Average advance of a character, in font sizes, for the box of a text.
constexpr double kAdvance = 0.6;
constexpr size_t kPieceSize = 1 << 20;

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
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ch = text.at(i).unicode();
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ch = QChar::surrogateToUcs4(char16_t(ch), text.at(++i).unicode());
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (ch < 0x20 || QChar::isSurrogate(ch))
                break;
            if (ch < 0x80) {
                out += char(ch);
            } else if (ch < 0x800) {
                out += char(0xC0 | (ch >> 6));
                out += char(0x80 | (ch & 0x3F));
            } else if (ch < 0x10000) {
                out += char(0xE0 | (ch >> 12));
                out += char(0x80 | ((ch >> 6) & 0x3F));
                out += char(0x80 | (ch & 0x3F));
            } else {
                out += char(0xF0 | (ch >> 18));
                out += char(0x80 | ((ch >> 12) & 0x3F));
                out += char(0x80 | ((ch >> 6) & 0x3F));
                out += char(0x80 | (ch & 0x3F));
            }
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

void Box::add(const Box& other)
{
    if (other.valid()) {
        add(Point2d{other.minX, other.minY});
        add(Point2d{other.maxX, other.maxY});
    }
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
        m_box.add(p);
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

std::string& SvgCanvas::beginElement(std::string_view tag, uint32_t rgb, std::string_view paint)
{
    if (m_content.empty() || m_content.back().size() >= kPieceSize - kPieceSize / 16) {
        m_content.emplace_back();
        m_content.back().reserve(kPieceSize);
    }
    std::string& out = m_content.back();
    out += '<';
    out += tag;
    out += ' ';
    out += paint;
    out += "=\"";
    appendColor(out, rgb);
    out += '"';
    return out;
}

void SvgCanvas::stroke(const SvgPath& path, uint32_t rgb, int lineWeight)
{
    if (path.empty())
        return;
    m_weights.insert(lineWeight);
    std::string& out = beginElement("path", rgb, "stroke");
    out += " class=\"w";
    out += std::to_string(lineWeight);
    out += "\" d=\"";
    out += path.data();
    out += "\"/>\n";
    m_box.add(path.box());
}

void SvgCanvas::strokeWide(const SvgPath& path, uint32_t rgb, double width)
{
    if (path.empty())
        return;
    std::string& out = beginElement("path", rgb, "stroke");
    out += " stroke-linecap=\"butt\" stroke-width=\"";
    AppendNumber(out, width);
    out += "\" d=\"";
    out += path.data();
    out += "\"/>\n";
    m_box.add(path.box());
}

void SvgCanvas::fill(const SvgPath& path, uint32_t rgb, int lineWeight)
{
    if (path.empty())
        return;
    m_weights.insert(lineWeight);
    // Outlined in the same colour, so that a fill thinner than a pixel still shows.
    std::string& out = beginElement("path", rgb, "fill");
    out += " stroke=\"";
    appendColor(out, rgb);
    out += "\" fill-rule=\"evenodd\" class=\"w";
    out += std::to_string(lineWeight);
    out += "\" d=\"";
    out += path.data();
    out += "\"/>\n";
    m_box.add(path.box());
}

void SvgCanvas::dot(Point2d p, uint32_t rgb)
{
    std::string& out = beginElement("path", rgb, "stroke");
    out += " class=\"pt\" d=\"M";
    AppendNumber(out, p.x);
    out += ' ';
    AppendNumber(out, p.y);
    out += "h0\"/>\n";
    m_box.add(p);
}

void SvgCanvas::text(const QString& text, const Affine2d& placement, std::string_view anchor, uint32_t rgb,
                     double fitLength)
{
    if (std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isSpace(); }))
        return;
    const Affine2d m = placement * Affine2d::scaling(1 / kFontSize, 1 / kFontSize);
    std::string& out = beginElement("text", rgb, "fill");
    out += " font-size=\"";
    AppendNumber(out, kFontSize);
    out += "\" transform=\"matrix(";
    const double values[] = {m.a, m.b, m.c, m.d, m.e, m.f};
    for (size_t i = 0; i < 6; ++i) {
        if (i)
            out += ' ';
        AppendNumber(out, values[i]);
    }
    out += ")\"";
    if (anchor != "start") {
        out += " text-anchor=\"";
        out += anchor;
        out += '"';
    }
    const double length = fitLength > 0 ? fitLength : text.size() * kAdvance;
    if (fitLength > 0) {
        out += " textLength=\"";
        AppendNumber(out, fitLength * kFontSize);
        out += "\" lengthAdjust=\"spacingAndGlyphs\"";
    }
    out += '>';
    AppendXmlText(out, text);
    out += "</text>\n";
    const double left = anchor == "middle" ? -length / 2 : anchor == "end" ? -length : 0;
    for (const Point2d corner : {Point2d{left, 0.25}, Point2d{left + length, 0.25}, Point2d{left, -0.8},
                                 Point2d{left + length, -0.8}})
        m_box.add(placement.apply(corner.x, corner.y));
}

}  // namespace render
