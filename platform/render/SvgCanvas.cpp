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
constexpr double kPixelsPerMillimetre = 96 / 25.4;
constexpr double kPointPixels = 3;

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
    const double magnitude = std::abs(value);
    if (!std::isfinite(value) || magnitude < 1e-9) {
        out += '0';
        return;
    }
    char buffer[48];
    // Whole numbers, most coordinates of a drawing, need no rounding.
    if (magnitude < 1e8 && value == double(int64_t(value))) {
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, int64_t(value)).ptr);
        return;
    }
    if (magnitude < 1e-4 || magnitude >= 1e9) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 8);
        out.append(buffer, result.ptr);
        return;
    }
    // Eight significant digits, written as integers: far quicker than formatting a double.
    static constexpr int64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                          1000000000, 10000000000, 100000000000, 1000000000000};
    int wholeDigits = 0;
    while (wholeDigits < 9 && magnitude >= double(kPowers[wholeDigits]))
        ++wholeDigits;
    const int decimals = 8 - std::min(wholeDigits, 8);
    const int64_t scaled = std::llround(magnitude * double(kPowers[decimals]));
    const int64_t whole = scaled / kPowers[decimals];
    int64_t fraction = scaled % kPowers[decimals];
    char* end = buffer;
    if (value < 0 && scaled != 0)
        *end++ = '-';
    end = std::to_chars(end, buffer + sizeof buffer, whole).ptr;
    if (fraction != 0) {
        int digits = decimals;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        *end++ = '.';
        char* digitEnd = end + digits;
        for (char* at = digitEnd; at != end;) {
            *--at = char('0' + fraction % 10);
            fraction /= 10;
        }
        end = digitEnd;
    }
    out.append(buffer, end);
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

std::string Paint::className(size_t number) const
{
    static constexpr char kLetters[] = {'s', 'w', 'f', 'p', 't'};
    return kLetters[size_t(kind)] + std::to_string(number);
}

std::string& SvgCanvas::beginElement(std::string_view tag, const Paint& paint)
{
    const uint64_t key = uint64_t(paint.kind) << 60 | uint64_t(uint32_t(paint.lineWeight)) << 24 | (paint.rgb & 0xFFFFFF);
    if (key != m_lastPaintKey) {
        const auto [found, added] = m_paintNumbers.emplace(key, m_paints.size());
        if (added)
            m_paints.push_back(paint);
        m_lastPaintKey = key;
        m_lastPaintNumber = found->second;
    }
    if (m_content.empty() || m_content.back().size() >= kPieceSize - kPieceSize / 16) {
        m_content.emplace_back();
        m_content.back().reserve(kPieceSize);
    }
    std::string& out = m_content.back();
    out += '<';
    out += tag;
    out += " class=\"";
    out += paint.className(m_lastPaintNumber);
    out += '"';
    return out;
}

std::string SvgCanvas::styleSheet(const QString& id, double unitsPerPixel) const
{
    const std::string scope = "#" + id.toStdString() + " ";
    const auto width = [&](std::string& css, double pixels) {
        css += "stroke-width:";
        AppendNumber(css, pixels * unitsPerPixel);
    };
    std::string css;
    for (size_t number = 0; number < m_paints.size(); ++number) {
        const Paint& paint = m_paints[number];
        css += scope + '.' + paint.className(number) + '{';
        const double weightPixels = std::max(1.0, paint.lineWeight / 100.0 * kPixelsPerMillimetre);
        switch (paint.kind) {
        case Paint::Kind::Stroke:
            css += "stroke:";
            appendColor(css, paint.rgb);
            css += ';';
            width(css, weightPixels);
            break;
        case Paint::Kind::Wide:
            css += "stroke:";
            appendColor(css, paint.rgb);
            css += ";stroke-linecap:butt";
            break;
        case Paint::Kind::Fill:
            // Outlined in the same colour, so that a fill thinner than a pixel still shows.
            css += "fill:";
            appendColor(css, paint.rgb);
            css += ";fill-rule:evenodd;stroke:";
            appendColor(css, paint.rgb);
            css += ';';
            width(css, weightPixels);
            break;
        case Paint::Kind::Dot:
            css += "stroke:";
            appendColor(css, paint.rgb);
            css += ';';
            width(css, kPointPixels);
            break;
        case Paint::Kind::Text:
            css += "fill:";
            appendColor(css, paint.rgb);
            css += ";font-size:";
            AppendNumber(css, kFontSize);
            css += "px";
            break;
        }
        css += '}';
    }
    return css + scope + "text{font-family:sans-serif;white-space:pre}";
}

void SvgCanvas::stroke(const SvgPath& path, uint32_t rgb, int lineWeight)
{
    if (path.empty())
        return;
    std::string& out = beginElement("path", {Paint::Kind::Stroke, rgb, lineWeight});
    out += " d=\"";
    out += path.data();
    out += "\"/>\n";
    m_box.add(path.box());
}

void SvgCanvas::strokeWide(const SvgPath& path, uint32_t rgb, double width)
{
    if (path.empty())
        return;
    std::string& out = beginElement("path", {Paint::Kind::Wide, rgb});
    out += " stroke-width=\"";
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
    std::string& out = beginElement("path", {Paint::Kind::Fill, rgb, lineWeight});
    out += " d=\"";
    out += path.data();
    out += "\"/>\n";
    m_box.add(path.box());
}

void SvgCanvas::dot(Point2d p, uint32_t rgb)
{
    std::string& out = beginElement("path", {Paint::Kind::Dot, rgb});
    out += " d=\"M";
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
    std::string& out = beginElement("text", {Paint::Kind::Text, rgb});
    out += " transform=\"matrix(";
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
