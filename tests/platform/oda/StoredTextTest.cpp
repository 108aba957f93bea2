// Texts a reader stores in its database's arena: what they read as, what a copy, a
// move and a share take along, and that a copy outlives the arena.
#include "platform/oda/OdDbStoredText.h"
#include "odinternal/OdDbObjectArena.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a stored text from ASCII bytes in the arena. If the arena refuses them, the test is
// marked failed with the bytes in the message, and a default-constructed text is returned so the
// caller can go on.
OdDbStoredText inArena(OdDbObjectArena& arena, std::string_view bytes)
{
    std::optional<OdDbStoredText> text = OdDbStoredText::fromAsciiInArena(arena, bytes);
    EXPECT_TRUE(text.has_value()) << bytes;
    // Moving out of the optional keeps the result pointing into the arena; a copy would carry the
    // characters out of it, as the copy test below shows.
    return text ? std::move(*text) : OdDbStoredText();
}

TEST(StoredText, AsciiBytesLieInTheArenaOtherBytesDoNot)
{
    OdDbObjectArena arena;
    const OdDbStoredText text = inArena(arena, "-X1:13");
    EXPECT_TRUE(text.isInArena());
    EXPECT_TRUE(arena.owns(text.view().data()));
    EXPECT_EQ(text.toString(), QStringLiteral("-X1:13"));
    EXPECT_EQ(text.view(), QStringView(u"-X1:13"));

    // The byte is split from the following "e" because a hex escape takes every hex digit after
    // it, and 'e' is one.
    EXPECT_FALSE(OdDbStoredText::fromAsciiInArena(arena, "Stra\xdf" "e").has_value());   // left to the code page
    const std::optional<OdDbStoredText> empty = OdDbStoredText::fromAsciiInArena(arena, "");
    ASSERT_TRUE(empty.has_value());
    // An empty text still comes back as a value, but it is not placed in the arena.
    EXPECT_FALSE(empty->isInArena());
    EXPECT_TRUE(empty->toString().isEmpty());
}

TEST(StoredText, CopyLeavesTheArenaShareAndMoveDoNot)
{
    OdDbObjectArena arena;
    const OdDbStoredText text = inArena(arena, "FIO");

    // A copy gets storage of its own yet compares equal to the original, so equality goes by
    // characters, not by where they lie.
    const OdDbStoredText copy = text;
    EXPECT_FALSE(copy.isInArena());
    EXPECT_EQ(copy, text);

    // Comparing the data pointers shows that share hands out the same arena characters rather than
    // equal ones.
    const OdDbStoredText shared = text.share();
    EXPECT_TRUE(shared.isInArena());
    EXPECT_EQ(shared.view().data(), text.view().data());

    // Moving a shared text takes its pointer along, so the moved-to text still reads the arena
    // characters of the original.
    OdDbStoredText source = text.share();
    const OdDbStoredText moved = std::move(source);
    EXPECT_EQ(moved.view().data(), text.view().data());

    const OdDbStoredText owned(QStringLiteral("K1"));
    // Sharing a text that owns its characters gives another owned text, with the same content.
    EXPECT_FALSE(owned.share().isInArena());
    EXPECT_EQ(owned.share().toString(), QStringLiteral("K1"));
}

TEST(StoredText, AssignmentsBetweenArenaAndOwnedTexts)
{
    OdDbObjectArena arena;
    struct Case {
        const char* name;
        bool targetInArena, sourceInArena, move;
    };
    const Case cases[] = {
        {"owned from arena, copied", false, true, false},  {"arena from owned, copied", true, false, false},
        {"arena from arena, copied", true, true, false},   {"owned from arena, moved", false, true, true},
        {"arena from owned, moved", true, false, true},    {"owned from owned, moved", false, false, true},
    };
    // Across the six cases only "owned from arena, moved" keeps the target in the arena; each copy
    // leaves it, whatever either side held, and so does a move from an owned source.
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to any failure reported in this loop iteration.
        SCOPED_TRACE(c.name);
        OdDbStoredText target = c.targetInArena ? inArena(arena, "old") : OdDbStoredText(QStringLiteral("old"));
        OdDbStoredText source = c.sourceInArena ? inArena(arena, "new value") : OdDbStoredText(QStringLiteral("new value"));
        if (c.move)
            target = std::move(source);
        else
            target = source;
        EXPECT_EQ(target.toString(), QStringLiteral("new value"));
        EXPECT_EQ(target.isInArena(), c.move && c.sourceInArena);
    }
}

TEST(StoredText, CopiesAndStringsOutliveTheArena)
{
    // The arena is held through unique_ptr so it can be destroyed partway through the test, while
    // the texts made from it live on.
    auto arena = std::make_unique<OdDbObjectArena>();
    const OdDbStoredText text = inArena(*arena, "TERMINAL");
    const OdDbStoredText copy = text;
    const QString string = text.toString();
    // From here on, text itself still points into freed memory and is never read again; only the
    // copy and the QString are.
    arena.reset();
    // the arena's memory is gone: these must not read it (the sanitizer build would say)
    EXPECT_EQ(copy.toString(), QStringLiteral("TERMINAL"));
    EXPECT_EQ(string, QStringLiteral("TERMINAL"));
}

}  // namespace
