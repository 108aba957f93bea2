// Wildcard patterns for names and tags, case by case.
#include "platform/oda/OdWildcard.h"
#include <gtest/gtest.h>

namespace {

// One row of the table: a pattern, a string, and whether they match with and without regard to
// case.
struct WildcardCase {
    const char* pattern;
    const char* string;
    bool matches;
    bool matchesNoCase;
};

class WildcardTest : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(WildcardTest, Matches)
{
    const WildcardCase& c = GetParam();
    const QString pattern = QString::fromUtf8(c.pattern);
    const QString string = QString::fromUtf8(c.string);
    // odutWcMatch takes the string first and the pattern second, the reverse of the row's field
    // order.
    EXPECT_EQ(odutWcMatch(string, pattern), c.matches) << c.pattern << " vs " << c.string;
    EXPECT_EQ(odutWcMatchNoCase(string, pattern), c.matchesNoCase) << c.pattern << " vs " << c.string << " (no case)";
}

// As the rows show, * takes any run including none, ? exactly one character, # a digit, @ a
// letter, . a '-' but not a letter, brackets a set or range with ~ inverting it, a leading ~
// inverts the whole pattern, commas separate alternatives, and a backquote makes the next
// character literal. An empty pattern matches only the empty string. Without regard to case,
// letters fold beyond ASCII too, as É to é.
INSTANTIATE_TEST_SUITE_P(Patterns, WildcardTest, ::testing::Values(
    WildcardCase{"LOCAL_*", "LOCAL_12", true, true},
    WildcardCase{"LOCAL_*", "LOCAL_", true, true},
    WildcardCase{"LOCAL_*", "local_3", false, true},
    WildcardCase{"LOCAL_*", "XLOCAL_3", false, false},
    WildcardCase{"LOCAL_?", "LOCAL_12", false, false},
    WildcardCase{"LOCAL_##", "LOCAL_12", true, true},
    WildcardCase{"LOCAL_##", "LOCAL_1A", false, false},
    WildcardCase{"@@#", "Ab9", true, true},
    WildcardCase{"@@#", "A_9", false, false},
    WildcardCase{"A.B", "A-B", true, true},
    WildcardCase{"A.B", "AxB", false, false},
    WildcardCase{"K[12]", "K2", true, true},
    WildcardCase{"K[1-3]", "K3", true, true},
    WildcardCase{"K[1-3]", "K4", false, false},
    WildcardCase{"K[~1-3]", "K4", true, true},
    WildcardCase{"K[~1-3]", "K2", false, false},
    WildcardCase{"[a-c]*", "Bx", false, true},
    WildcardCase{"~K*", "X1", true, true},
    WildcardCase{"~K*", "K1", false, false},
    WildcardCase{"X*,K#", "K5", true, true},
    WildcardCase{"X*,K#", "Z5", false, false},
    WildcardCase{"A`*B", "A*B", true, true},
    WildcardCase{"A`*B", "AxB", false, false},
    WildcardCase{"A`,B", "A,B", true, true},
    WildcardCase{"*a*b*", "xxaxxbxx", true, true},
    WildcardCase{"*a*b", "xxaxxbxx", false, false},
    WildcardCase{"*", "", true, true},
    WildcardCase{"", "", true, true},
    WildcardCase{"", "A", false, false},
    WildcardCase{"ÉTÉ*", "été1", false, true}));

}  // namespace
