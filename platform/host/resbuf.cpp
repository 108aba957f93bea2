#include "platform/host/resbuf.h"

#include <cstring>
#include <unordered_set>

namespace {

// Every live node, so that a release of anything else is caught and counted
// instead of corrupting the heap.
std::unordered_set<resbuf*>& liveNodes()
{
    static std::unordered_set<resbuf*> nodes;
    return nodes;
}

long badReleases = 0;

}  // namespace

resbuf* acutNewRb(int16_t type)
{
    auto* node = new resbuf;
    std::memset(node, 0, sizeof(resbuf));
    node->restype = type;
    liveNodes().insert(node);
    return node;
}

void acutRelRb(resbuf* chain)
{
    while (chain) {
        resbuf* next = nullptr;
        if (liveNodes().erase(chain) == 0) {
            ++badReleases;  // not ours or already freed: do not touch it further
            return;
        }
        next = chain->next;
        if (chain->restype == RTSTR)
            delete[] chain->resval.rstring;
        delete chain;
        chain = next;
    }
}

char16_t* acutNewString(const char16_t* text)
{
    size_t length = 0;
    if (text)
        while (text[length])
            ++length;
    auto* copy = new char16_t[length + 1];
    if (length)
        std::memcpy(copy, text, length * sizeof(char16_t));
    copy[length] = 0;
    return copy;
}

long resbufLiveCount() { return static_cast<long>(liveNodes().size()); }
long resbufBadReleaseCount() { return badReleases; }
