/*
 * Checks the resbuf allocation bookkeeping. acutNewRb adds zeroed nodes to a live count, and
 * acutRelRb frees a whole chain through next and lowers the count again. A second release of a
 * node is counted instead of freed, and releasing nullptr changes nothing. acutNewString copies
 * its text into a buffer freed with delete[].
 */
#include "platform/host/resbuf.h"

#include <gtest/gtest.h>

TEST(Resbuf, NodesAreCountedUntilTheirChainIsReleased)
{
    const long before = resbufLiveCount();
    resbuf* head = acutNewRb(RTSTR);
    head->resval.rstring = acutNewString(u"text");
    head->next = acutNewRb(RTSHORT);
    EXPECT_EQ(head->next->resval.rint, 0);  // new nodes are zeroed
    EXPECT_EQ(head->next->next, nullptr);
    EXPECT_EQ(resbufLiveCount(), before + 2);
    EXPECT_EQ(std::u16string(head->resval.rstring), u"text");
    // Releasing the head frees both nodes and the string, bringing the count back to its baseline.
    acutRelRb(head);
    EXPECT_EQ(resbufLiveCount(), before);
}

TEST(Resbuf, ReleasingANodeTwiceIsCaughtAndCounted)
{
    const long badBefore = resbufBadReleaseCount();
    resbuf* node = acutNewRb(RTLONG);
    acutRelRb(node);
    acutRelRb(node);
    EXPECT_EQ(resbufBadReleaseCount(), badBefore + 1);
    acutRelRb(nullptr);  // releasing nothing is fine
    EXPECT_EQ(resbufBadReleaseCount(), badBefore + 1);
}

TEST(Resbuf, NewStringCopiesTheText)
{
    char16_t source[] = u"abc";
    char16_t* copy = acutNewString(source);
    source[0] = u'x';
    EXPECT_EQ(std::u16string(copy), u"abc");
    delete[] copy;
    // A null source still yields an allocated empty string.
    char16_t* empty = acutNewString(nullptr);
    EXPECT_EQ(empty[0], 0);
    delete[] empty;
}
