/*
 * Reimplements printf for UTF-16 format strings by walking the format one character at a time and
 * copying literal characters. Each directive is parsed into flags, width, precision and size, then
 * rebuilt as a narrow directive. Its argument is widened to long long, unsigned long long, double
 * or long double and handed to snprintf. %c and %s are padded here instead, because their text is
 * UTF-16. Arguments are read from a copy of the caller's va_list, so the caller's list is not
 * advanced.
 */
#include "platform/host/Printf.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace host {
namespace {

// The length modifier decides which type va_arg reads; reading the wrong width would misalign
// every later argument.
enum class Size { Default, Char, Short, Long, LongLong, SizeT, IntMax, PtrDiff, LongDouble };

QString formatNarrow(const std::string& directive, auto value)
{
    // snprintf returns the full length even when it truncates, so a result longer than this buffer
    // is formatted a second time into a string of exactly that length plus the terminator.
    char buffer[512];
    const int length = std::snprintf(buffer, sizeof buffer, directive.c_str(), value);
    if (length < 0)
        return {};
    if (static_cast<size_t>(length) < sizeof buffer)
        return QString::fromLatin1(buffer, length);
    std::string large(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(large.data(), large.size(), directive.c_str(), value);
    return QString::fromLatin1(large.c_str(), length);
}

// Width and precision applied to a text argument as printf would.
QString padText(QString text, bool leftAlign, int width, int precision)
{
    // A negative precision means none was given. Example: "abcdef" with precision 3 and width 5,
    // right-aligned, gives "  abc".
    if (precision >= 0 && text.size() > precision)
        text.truncate(precision);
    if (width > text.size())
        text = leftAlign ? text.leftJustified(width) : text.rightJustified(width);
    return text;
}

}  // namespace

QString FormatPrintf(const char16_t* format, va_list incoming)
{
    QString out;
    if (!format)
        return out;
    va_list args;
    va_copy(args, incoming);
    const char16_t* p = format;
    while (*p) {
        if (*p != u'%') {
            out.append(QChar(*p++));
            continue;
        }
        // start is kept so that an unfinished or unknown directive can be copied out as written.
        const char16_t* start = p++;
        if (*p == u'%') {
            out.append(QLatin1Char('%'));
            ++p;
            continue;
        }
        std::string directive = "%";
        bool leftAlign = false;
        // Flags pass into the narrow directive unchanged; only '-' also matters to padText for %c
        // and %s.
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0') {
            leftAlign = leftAlign || *p == u'-';
            directive += static_cast<char>(*p++);
        }
        int width = 0;
        if (*p == u'*') {
            width = va_arg(args, int);
            // As in C, a negative * width means left alignment at its absolute value: -6 adds "-"
            // and "6" to the directive and sets width 6.
            if (width < 0) {
                leftAlign = true;
                directive += '-';
                width = -width;
            }
            directive += std::to_string(width);
            ++p;
        } else {
            while (*p >= u'0' && *p <= u'9') {
                width = width * 10 + (*p - u'0');
                directive += static_cast<char>(*p++);
            }
        }
        int precision = -1;
        if (*p == u'.') {
            ++p;
            precision = 0;
            if (*p == u'*') {
                precision = va_arg(args, int);
                ++p;
            } else {
                while (*p >= u'0' && *p <= u'9')
                    precision = precision * 10 + (*p++ - u'0');
            }
            // A negative * precision counts as absent and is left out of the directive; a "." with
            // no digits gives precision 0.
            if (precision >= 0)
                directive += "." + std::to_string(precision);
        }
        Size size = Size::Default;
        if (*p == u'h') {
            ++p;
            size = Size::Short;
            if (*p == u'h') { ++p; size = Size::Char; }
        } else if (*p == u'l') {
            ++p;
            size = Size::Long;
            if (*p == u'l') { ++p; size = Size::LongLong; }
        } else if (*p == u'z') { ++p; size = Size::SizeT; }
        else if (*p == u'j') { ++p; size = Size::IntMax; }
        else if (*p == u't') { ++p; size = Size::PtrDiff; }
        else if (*p == u'L') { ++p; size = Size::LongDouble; }

        const char16_t conversion = *p;
        if (!conversion) {  // a lone % at the end is shown as written
            out.append(QString::fromUtf16(start));
            break;
        }
        ++p;
        switch (conversion) {
        case u'd':
        case u'i': {
            // The directive always ends in "lld" because the value was already read at its own
            // size and widened. "%-4hd" becomes "%-4lld", and an int 70000 read for %hd is first
            // cut to short, giving 4464.
            directive += "lld";
            long long value;
            switch (size) {
            case Size::Long: value = va_arg(args, long); break;
            case Size::LongLong: value = va_arg(args, long long); break;
            case Size::SizeT: value = static_cast<long long>(va_arg(args, ptrdiff_t)); break;
            case Size::IntMax: value = static_cast<long long>(va_arg(args, intmax_t)); break;
            case Size::PtrDiff: value = static_cast<long long>(va_arg(args, ptrdiff_t)); break;
            case Size::Short: value = static_cast<short>(va_arg(args, int)); break;
            case Size::Char: value = static_cast<signed char>(va_arg(args, int)); break;
            default: value = va_arg(args, int); break;
            }
            out.append(formatNarrow(directive, value));
            break;
        }
        case u'u':
        case u'o':
        case u'x':
        case u'X': {
            // Unsigned conversions are likewise widened, so "%08x" becomes "%08llx".
            directive += "ll";
            directive += static_cast<char>(conversion);
            unsigned long long value;
            switch (size) {
            case Size::Long: value = va_arg(args, unsigned long); break;
            case Size::LongLong: value = va_arg(args, unsigned long long); break;
            case Size::SizeT: value = va_arg(args, size_t); break;
            case Size::IntMax: value = static_cast<unsigned long long>(va_arg(args, uintmax_t)); break;
            case Size::PtrDiff: value = static_cast<unsigned long long>(va_arg(args, ptrdiff_t)); break;
            case Size::Short: value = static_cast<unsigned short>(va_arg(args, unsigned)); break;
            case Size::Char: value = static_cast<unsigned char>(va_arg(args, unsigned)); break;
            default: value = va_arg(args, unsigned); break;
            }
            out.append(formatNarrow(directive, value));
            break;
        }
        case u'e': case u'E': case u'f': case u'F': case u'g': case u'G': case u'a': case u'A': {
            directive += static_cast<char>(conversion);
            if (size == Size::LongDouble) {
                // The 'L' goes just before the conversion letter, so "%.2Lf" is rebuilt with the
                // modifier in its place.
                directive.insert(directive.size() - 1, 1, 'L');
                out.append(formatNarrow(directive, va_arg(args, long double)));
            } else {
                out.append(formatNarrow(directive, va_arg(args, double)));
            }
            break;
        }
        case u'c':
            // The argument is taken as a single UTF-16 unit; width applies, and precision is
            // ignored.
            out.append(padText(QString(QChar(static_cast<char16_t>(va_arg(args, int)))), leftAlign, width, -1));
            break;
        case u's': {
            QString text;
            // Only the h size selects a narrow UTF-8 text; %s and %ls both read a char16_t
            // pointer.
            if (size == Size::Short) {
                const char* narrow = va_arg(args, const char*);
                text = narrow ? QString::fromUtf8(narrow) : QStringLiteral("(null)");
            } else {
                const char16_t* wide = va_arg(args, const char16_t*);
                text = wide ? QString::fromUtf16(wide) : QStringLiteral("(null)");
            }
            out.append(padText(text, leftAlign, width, precision));
            break;
        }
        case u'p':
            directive += 'p';
            out.append(formatNarrow(directive, va_arg(args, void*)));
            break;
        default:  // unknown conversion: shown as written, nothing consumed
            out.append(QString::fromUtf16(start, static_cast<int>(p - start)));
            break;
        }
    }
    va_end(args);
    return out;
}

}  // namespace host
