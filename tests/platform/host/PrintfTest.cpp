/*
 * Checks host::FormatPrintf, which expands printf-style conversions in a UTF-16 format from a
 * va_list into a QString. format collects its variadic arguments into that va_list.
 */
#include "platform/host/Printf.h"

#include <gtest/gtest.h>

namespace {

QString format(const char16_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    QString text = host::FormatPrintf(fmt, args);
    va_end(args);
    return text;
}

}  // namespace

TEST(Printf, FormatsLikeTheCLibraryWithWideTexts)
{
    EXPECT_EQ(format(u"plain\ntext"), "plain\ntext");
    EXPECT_EQ(format(u"%s=%d", u"n\u00e3o", 42), QString::fromUtf8("não=42"));
    EXPECT_EQ(format(u"[%5s|%-4s|%.2s]", u"ab", u"c", u"xyz"), "[   ab|c   |xy]");
    EXPECT_EQ(format(u"%05.1f %x %X %o %u", 3.14159, 255u, 255u, 8u, 7u), "003.1 ff FF 10 7");
    // %hd truncates to 16 bits, so 70000 − 65536 = 4464.
    EXPECT_EQ(format(u"%ld %lld %hd", 123456789L, -5LL, 70000), "123456789 -5 4464");
    EXPECT_EQ(format(u"%c%c 100%%", 'o', 'k'), "ok 100%");
    EXPECT_EQ(format(u"%*d|%-*d|", 4, 7, 3, 1), "   7|1  |");
    EXPECT_EQ(format(u"%g %e", 0.5, 1500.0), "0.5 1.500000e+03");
    // A null %s prints "(null)", and %hs takes a narrow UTF-8 string.
    EXPECT_EQ(format(u"%s %hs", static_cast<const char16_t*>(nullptr), "utf8"), "(null) utf8");
    // An unknown conversion and a trailing % are copied through as written.
    EXPECT_EQ(format(u"odd %q and end %"), "odd %q and end %");
}
