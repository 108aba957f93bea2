// The rules the arena's lending relies on hold as assertions: lent memory lies in the
// text the arena holds, and each part is lent once, in order. Builds with assertions off
// (NDEBUG) skip these; the sanitizer build runs them.
#include "odinternal/OdDbObjectArena.h"
#include <gtest/gtest.h>

namespace {

TEST(ArenaLending, PartsOfTheHeldTextAreLentInOrderAndServeObjects)
{
    constexpr qsizetype kPart = 4 * 1024 * 1024;
    OdDbObjectArena arena;
    const QByteArray held(2 * kPart, 'x');
    arena.holdLentText(held);
    char* at = const_cast<char*>(held.constData());
    arena.lend(at, kPart);
    arena.lend(at + kPart, kPart);
    void* room = arena.allocate(64);
    EXPECT_TRUE(arena.owns(room));
    EXPECT_GE(static_cast<char*>(room), at);
    EXPECT_LT(static_cast<char*>(room), at + held.size());
}

#ifdef NDEBUG
TEST(ArenaLending, BrokenRulesStopTheProgram) { GTEST_SKIP() << "assertions are off in this build"; }
#else
TEST(ArenaLending, BrokenRulesStopTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto lendTwice = [] {
        OdDbObjectArena arena;
        QByteArray held(1024, 'x');
        arena.holdLentText(held);
        char* at = const_cast<char*>(held.constData());
        arena.lend(at, 512);
        arena.lend(at, 512);
    };
    EXPECT_DEATH(lendTwice(), "lent twice, or out of order");
    const auto lendForeign = [] {
        OdDbObjectArena arena;
        QByteArray held(1024, 'x');
        arena.holdLentText(held);
        static char elsewhere[512];
        arena.lend(elsewhere, sizeof elsewhere);
    };
    EXPECT_DEATH(lendForeign(), "m_lentText");
}
#endif

}  // namespace
