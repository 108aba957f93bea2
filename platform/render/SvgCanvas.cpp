/*
 * Turns drawing geometry into SVG text. SvgPath writes path commands into a string and widens its
 * box with each point it writes. SvgCanvas writes paths, dots and texts as elements into pieces of
 * memory that beginElement and room hand out; each element writes through the pointer it gets,
 * then sets m_at past its end. Each distinct kind, weight and colour gets a numbered paint that
 * elements name as their class, and styleSheet writes one rule per number. WriteNumber and
 * WriteXmlText write with no bounds check, so callers first secure kMaxNumberBytes per number and
 * kMaxXmlBytesPerUnit per UTF-16 unit.
 */
#include "platform/render/SvgCanvas.h"

#include "odinternal/OdMemoryAdvice.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace render {

namespace {

// Text is written at this size and scaled down, as viewers round tiny font sizes.
constexpr double kFontSize = 100;
// Average advance of a character, in font sizes, for the box of a text.
constexpr double kAdvance = 0.6;
// The least size of a piece; a larger request gets a piece of its own size.
constexpr size_t kPieceSize = kOdHugePageSize;
// CSS pixels per millimetre, from 96 pixels per inch and 25.4 millimetres per inch.
constexpr double kPixelsPerMillimetre = 96 / 25.4;
// The on-screen width of a dot's stroke, in pixels.
constexpr double kPointPixels = 3;

template <size_t N>
char* put(char* at, const char (&literal)[N])
{
    // Copies the literal without its terminating NUL; the caller must have room for it.
    std::memcpy(at, literal, N - 1);
    return at + N - 1;
}

char* put(char* at, std::string_view text)
{
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

void appendColor(std::string& out, uint32_t rgb)
{
    // Writes the low 24 bits as six hex digits, high nibble first: 0xFF8000 gives "#ff8000".
    static constexpr char kHex[] = "0123456789abcdef";
    out += '#';
    for (int shift = 20; shift >= 0; shift -= 4)
        out += kHex[(rgb >> shift) & 0xF];
}

}  // namespace

char* WriteNumber(char* at, double value)
{
    const double magnitude = std::abs(value);
    // Infinite, NaN and values under 1e-9 in size are all written as "0".
    if (!std::isfinite(value) || magnitude < 1e-9) {
        *at = '0';
        return at + 1;
    }
    // Whole numbers, most coordinates of a drawing, need no rounding.
    if (magnitude < 1e8 && value == double(int64_t(value))) {
        return std::to_chars(at, at + kMaxNumberBytes, int64_t(value)).ptr;
    }
    // Very small or very large values use the shortest form with eight significant digits, an
    // exponent when needed.
    if (magnitude < 1e-4 || magnitude >= 1e9) {
        return std::to_chars(at, at + kMaxNumberBytes, value, std::chars_format::general, 8).ptr;
    }
    // Eight significant digits in fixed point: the digits of one integer, the point put
    // in among them; far quicker than formatting a double.
    static constexpr double kScales[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    // Counts the digits before the point, then keeps 8 - wholeDigits decimals. For 123.456 that is
    // 3 and 5: the integer 12345600, trailing zeros cut to "123456" with 3 decimals, written
    // "123.456".
    int wholeDigits = 0;
    while (wholeDigits < 8 && magnitude >= kScales[wholeDigits])
        ++wholeDigits;
    int decimals = 8 - wholeDigits;
    char digits[24];
    // Adding 0.5 rounds to the nearest last digit.
    char* digitsEnd = std::to_chars(digits, digits + sizeof digits, uint64_t(magnitude * kScales[decimals] + 0.5)).ptr;
    while (decimals > 0 && digitsEnd[-1] == '0') {
        --digitsEnd;
        --decimals;
    }
    const int count = int(digitsEnd - digits);
    const int whole = count - decimals;
    char* end = at;
    if (value < 0)
        *end++ = '-';
    // Below 1 the digits need leading zeros: 0.00123 gives the integer 123000, cut to "123" with 5
    // decimals, so whole is -2 and the output is "0.00123".
    if (whole <= 0) {
        *end++ = '0';
        *end++ = '.';
        end = std::fill_n(end, -whole, '0');
        end = std::copy(digits, digitsEnd, end);
    } else {
        end = std::copy(digits, digits + whole, end);
        if (decimals > 0) {
            *end++ = '.';
            end = std::copy(digits + whole, digitsEnd, end);
        }
    }
    return end;
}

void AppendNumber(std::string& out, double value)
{
    char buffer[kMaxNumberBytes];
    out.append(buffer, WriteNumber(buffer, value));
}

char* WriteXmlText(char* out, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ch = text.at(i).unicode();
        // A surrogate pair becomes one code point; a lone surrogate is dropped below.
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ch = QChar::surrogateToUcs4(char16_t(ch), text.at(++i).unicode());
        switch (ch) {
        case '&': out = put(out, "&amp;"); break;
        case '<': out = put(out, "&lt;"); break;
        case '>': out = put(out, "&gt;"); break;
        case '"': out = put(out, "&quot;"); break;
        default:
            // Control characters, including tab and newline, are left out.
            if (ch < 0x20 || QChar::isSurrogate(ch))
                break;
            if (ch < 0x80) {
                *out++ = char(ch);
            } else if (ch < 0x800) {
                *out++ = char(0xC0 | (ch >> 6));
                *out++ = char(0x80 | (ch & 0x3F));
            } else if (ch < 0x10000) {
                *out++ = char(0xE0 | (ch >> 12));
                *out++ = char(0x80 | ((ch >> 6) & 0x3F));
                *out++ = char(0x80 | (ch & 0x3F));
            } else {
                *out++ = char(0xF0 | (ch >> 18));
                *out++ = char(0x80 | ((ch >> 12) & 0x3F));
                *out++ = char(0x80 | ((ch >> 6) & 0x3F));
                *out++ = char(0x80 | (ch & 0x3F));
            }
        }
    }
    return out;
}

void AppendXmlText(std::string& out, const QString& text)
{
    const size_t size = out.size();
    // Grows the string by the most the text can take, then cuts it back to what WriteXmlText
    // wrote.
    out.resize(size + size_t(text.size()) * kMaxXmlBytesPerUnit);
    out.resize(size_t(WriteXmlText(out.data() + size, text) - out.data()));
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
    // An empty box, still at its inverted defaults, would set the corners to the ±1e300 values, so
    // it is skipped.
    if (other.valid()) {
        add(Point2d{other.minX, other.minY});
        add(Point2d{other.maxX, other.maxY});
    }
}

void SvgPath::add(char command, std::initializer_list<Point2d> points)
{
    // Room for the command and up to three points, each two numbers and their separators, which is
    // what the C command needs.
    char buffer[1 + 3 * (2 * kMaxNumberBytes + 2)];
    char* at = buffer;
    *at++ = command;
    for (const Point2d& p : points) {
        if (at != buffer + 1)
            *at++ = ' ';
        at = WriteNumber(at, p.x);
        *at++ = ' ';
        at = WriteNumber(at, p.y);
        // Every point written, control points included, widens the box and becomes the current
        // point.
        m_box.add(p);
        m_current = p;
    }
    m_data.append(buffer, at);
}

void SvgPath::addAlongAxis(char command, double value, Point2d p)
{
    char buffer[1 + kMaxNumberBytes];
    buffer[0] = command;
    m_data.append(buffer, WriteNumber(buffer + 1, value));
    m_box.add(p);
    m_current = p;
}

void SvgPath::moveTo(Point2d p)
{
    add('M', {p});
    // Recorded so that close() knows where the path's current point returns to.
    m_pieceStart = p;
}

void SvgPath::lineTo(Point2d p)
{
    // Lines along an axis, common in drawings, are written with one coordinate: the
    // other is the same number, so the path is exactly the one with both.
    if (!m_data.empty() && p.y == m_current.y)
        addAlongAxis('H', p.x, p);
    else if (!m_data.empty() && p.x == m_current.x)
        addAlongAxis('V', p.y, p);
    else
        add('L', {p});
}

void SvgPath::close()
{
    m_data += 'Z';
    // As SVG does, Z puts the current point back at the piece's start, so the next H or V is
    // measured from there.
    m_current = m_pieceStart;
}

void SvgPath::ellipseArc(Point2d c, Point2d u, Point2d v, double t0, double t1, bool join)
{
    const auto at = [&](double t) {
        return Point2d{c.x + u.x * std::cos(t) + v.x * std::sin(t), c.y + u.y * std::cos(t) + v.y * std::sin(t)};
    };
    const auto tangent = [&](double t) {
        return Point2d{-u.x * std::sin(t) + v.x * std::cos(t), -u.y * std::sin(t) + v.y * std::cos(t)};
    };
    // An empty path must begin with M; otherwise join chooses between a connecting line and a new
    // piece.
    if (m_data.empty() || !join)
        moveTo(at(t0));
    else
        lineTo(at(t0));
    // Pieces of at most a quarter turn, each a cubic with handles 4/3 tan(step/4) long.
    const int pieces = std::max(1, int(std::ceil(std::abs(t1 - t0) / (M_PI / 2) - 1e-9)));
    const double step = (t1 - t0) / pieces;
    // The handles run along the tangent scaled by this factor. A quarter turn gives about 0.5523,
    // and a negative step gives negative handles, matching the backwards travel.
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
    // Indexed in the order of Paint::Kind: Stroke 's', Wide 'w', Fill 'f', Dot 'p', Text 't'; a
    // Fill numbered 3 is "f3".
    return kLetters[size_t(kind)] + std::to_string(number);
}

char* SvgCanvas::room(size_t bytes)
{
    // After closePiece both pointers are null, so any nonzero request starts a new piece.
    if (size_t(m_limit - m_at) >= bytes)
        return m_at;
    // The old piece stays in m_content with its size recorded; the elements already in it are not
    // moved.
    closePiece();
    // In huge pages, backed in one call: a large picture is written into fresh memory,
    // a fault and a page-table entry per 4 KiB otherwise.
    size_t size = std::max(kPieceSize, bytes);
    SvgPiece& piece = m_content.emplace_back();
    piece.bytes.reset(static_cast<char*>(odAllocateHugePages(size)));
    odPopulateForWriting(piece.bytes.get(), size);
    m_at = piece.bytes.get();
    m_limit = m_at + size;
    return m_at;
}

void SvgCanvas::closePiece()
{
    if (!m_content.empty())
        m_content.back().size = size_t(m_at - m_content.back().bytes.get());
    // Clearing both pointers makes the next room() open a new piece rather than write past a
    // closed one.
    m_at = m_limit = nullptr;
}

std::vector<SvgPiece> SvgCanvas::takeContent()
{
    closePiece();
    // Leaves the canvas with its pointers cleared, so any later element goes into a new piece.
    return std::move(m_content);
}

char* SvgCanvas::beginElement(const Paint& paint, size_t bytes)
{
    // Kind goes in the top bits, the weight as 32 bits from bit 24, and the colour in the low 24
    // bits, so no two fields overlap.
    const uint64_t key = uint64_t(paint.kind) << 60 | uint64_t(uint32_t(paint.lineWeight)) << 24 | (paint.rgb & 0xFFFFFF);
    // Consecutive elements with the same paint skip the hash lookup.
    if (key != m_lastPaintKey) {
        // A new paint's number is its index in m_paints, which styleSheet later gives to the same
        // paint.
        const auto [found, added] = m_paintNumbers.emplace(key, m_paints.size());
        if (added) {
            m_paints.push_back(paint);
            m_elementStarts.push_back((paint.kind == Paint::Kind::Text ? "<text class=\"" : "<path class=\"")
                                      + paint.className(found->second) + '"');
        }
        m_lastPaintKey = key;
        // Set again each time the key changes, so a push_back that moves m_elementStarts never
        // leaves this pointing at old storage.
        m_lastElementStart = &m_elementStarts[found->second];
    }
    // Secures room for the tag and class and the caller's bytes, writes the tag and class, and
    // returns the point after them; m_at is not moved here.
    return put(room(m_lastElementStart->size() + bytes), *m_lastElementStart);
}

std::string SvgCanvas::styleSheet(const QString& id, double unitsPerPixel) const
{
    // The id selector keeps these rules from reaching other pictures on the same page.
    const std::string scope = "#" + id.toStdString() + " ";
    const auto width = [&](std::string& css, double pixels) {
        css += "stroke-width:";
        AppendNumber(css, pixels * unitsPerPixel);
    };
    std::string css;
    for (size_t number = 0; number < m_paints.size(); ++number) {
        const Paint& paint = m_paints[number];
        css += scope + '.' + paint.className(number) + '{';
        // Hundredths of a millimetre to pixels, at least one: weight 50 is 0.5 mm, about 1.89 px,
        // then times unitsPerPixel in drawing units.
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
            // No width here: each Wide element gives its own.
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
            // Matches the scaling in text(), which writes text at kFontSize and shrinks it back.
            AppendNumber(css, kFontSize);
            css += "px";
            break;
        }
        css += '}';
    }
    return css + scope + "text{font-family:sans-serif;white-space:pre}";
}

void SvgCanvas::stroke(const SvgPath& path, uint32_t rgb, int lineWeight, std::string_view dashArray)
{
    if (path.empty())
        return;
    // The 40 bytes cover the fixed attribute text around the dash array and the data.
    char* at = beginElement({Paint::Kind::Stroke, rgb, lineWeight}, path.data().size() + dashArray.size() + 40);
    if (!dashArray.empty()) {
        at = put(at, " stroke-dasharray=\"");
        at = put(at, dashArray);
        *at++ = '"';
    }
    at = put(at, " d=\"");
    at = put(at, path.data());
    m_at = put(at, "\"/>\n");
    m_box.add(path.box());
}

void SvgCanvas::strokeWide(const SvgPath& path, uint32_t rgb, double width)
{
    if (path.empty())
        return;
    char* at = beginElement({Paint::Kind::Wide, rgb}, path.data().size() + 32 + kMaxNumberBytes);
    at = put(at, " stroke-width=\"");
    at = WriteNumber(at, width);
    at = put(at, "\" d=\"");
    at = put(at, path.data());
    m_at = put(at, "\"/>\n");
    m_box.add(path.box());
}

void SvgCanvas::fill(const SvgPath& path, uint32_t rgb, int lineWeight)
{
    if (path.empty())
        return;
    char* at = beginElement({Paint::Kind::Fill, rgb, lineWeight}, path.data().size() + 16);
    at = put(at, " d=\"");
    at = put(at, path.data());
    m_at = put(at, "\"/>\n");
    m_box.add(path.box());
}

void SvgCanvas::dot(Point2d p, uint32_t rgb)
{
    char* at = beginElement({Paint::Kind::Dot, rgb}, 16 + 2 * kMaxNumberBytes);
    at = put(at, " d=\"M");
    at = WriteNumber(at, p.x);
    *at++ = ' ';
    at = WriteNumber(at, p.y);
    // "h0" draws a zero-length line, which the round line caps that SvgRenderer sets on the group
    // draw as a dot.
    m_at = put(at, "h0\"/>\n");
    m_box.add(p);
}

void SvgCanvas::text(const QString& text, const Affine2d& placement, std::string_view anchor, uint32_t rgb,
                     double fitLength)
{
    // An empty or all-space text draws nothing and leaves the box as it is.
    if (std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isSpace(); }))
        return;
    // Scales the text's space down by kFontSize, so glyphs written at kFontSize come out one unit
    // per font size.
    const Affine2d m = placement * Affine2d::scaling(1 / kFontSize, 1 / kFontSize);
    const size_t bytes = 120 + 7 * kMaxNumberBytes + anchor.size() + size_t(text.size()) * kMaxXmlBytesPerUnit;
    char* at = beginElement({Paint::Kind::Text, rgb}, bytes);
    // Texts of one height and angle follow each other: their matrices begin alike.
    if (m.a != m_textLinear.a || m.b != m_textLinear.b || m.c != m_textLinear.c || m.d != m_textLinear.d
        || m_textMatrixStart.empty()) {
        m_textLinear = m;
        m_textMatrixStart = " transform=\"matrix(";
        for (const double value : {m.a, m.b, m.c, m.d}) {
            AppendNumber(m_textMatrixStart, value);
            m_textMatrixStart += ' ';
        }
    }
    at = put(at, m_textMatrixStart);
    at = WriteNumber(at, m.e);
    *at++ = ' ';
    at = WriteNumber(at, m.f);
    at = put(at, ")\"");
    // "start" is SVG's default anchor, so it is not written.
    if (anchor != "start") {
        at = put(at, " text-anchor=\"");
        at = put(at, anchor);
        *at++ = '"';
    }
    // The length in font sizes: the fitted length, or the count of UTF-16 units times kAdvance.
    const double length = fitLength > 0 ? fitLength : text.size() * kAdvance;
    if (fitLength > 0) {
        at = put(at, " textLength=\"");
        // textLength is measured in the scaled-down space, where a font size is kFontSize units.
        at = WriteNumber(at, fitLength * kFontSize);
        at = put(at, "\" lengthAdjust=\"spacingAndGlyphs\"");
    }
    *at++ = '>';
    at = WriteXmlText(at, text);
    m_at = put(at, "</text>\n");
    // The box spans from 0.8 above the baseline to 0.25 below, Y down. A middle-anchored "abcd"
    // has length 2.4 and starts at -1.2; each corner is mapped by the placement into the drawing.
    const double left = anchor == "middle" ? -length / 2 : anchor == "end" ? -length : 0;
    for (const Point2d corner : {Point2d{left, 0.25}, Point2d{left + length, 0.25}, Point2d{left, -0.8},
                                 Point2d{left + length, -0.8}})
        m_box.add(placement.apply(corner.x, corner.y));
}

}  // namespace render
