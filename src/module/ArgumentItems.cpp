/*
 * Splits a host argument chain into one entry per argument, then reads numbers and points from
 * those entries. ArgumentItems yields the starting nodes that NumberOfItem and PointOfItem take.
 */
#include "src/module/ArgumentItems.h"

std::vector<const resbuf*> ArgumentItems(const resbuf* head)
{
    std::vector<const resbuf*> items;
    for (const resbuf* node = head; node; node = node->next) {
        items.push_back(node);
        if (node->restype != RTLB)
            continue;
        // Skip to the RTLE that closes this sub-list; a chain cut short ends the walk.
        int depth = 1;
        // The depth counts nested RTLB/RTLE pairs, so a list of lists still makes one argument;
        // the outer loop then steps on from the closing RTLE.
        while (depth > 0 && node->next) {
            node = node->next;
            if (node->restype == RTLB)
                ++depth;
            else if (node->restype == RTLE)
                --depth;
        }
    }
    return items;
}

bool NumberOfItem(const resbuf* item, double& value)
{
    if (!item)
        return false;
    switch (item->restype) {
    case RTSHORT: value = item->resval.rint; return true;
    case RTLONG: value = item->resval.rlong; return true;
    case RTREAL: value = item->resval.rreal; return true;
    default: return false;
    }
}

bool PointOfItem(const resbuf* item, double& x, double& y)
{
    if (!item)
        return false;
    if (item->restype == RTPOINT || item->restype == RT3DPOINT) {
        x = item->resval.rpoint[0];
        y = item->resval.rpoint[1];
        return true;
    }
    if (item->restype != RTLB)
        return false;
    double coordinates[3] = {};
    int count = 0;
    const resbuf* node = item->next;
    // Each element must be a number, and no more than three are read. A fourth element, a
    // non-number or a missing RTLE rejects the whole list; for example, (1.0 2) gives x 1 and y 2.
    for (; node && node->restype != RTLE; node = node->next) {
        if (count == 3 || !NumberOfItem(node, coordinates[count]))
            return false;
        ++count;
    }
    if (!node || count < 2)
        return false;
    x = coordinates[0];
    y = coordinates[1];
    return true;
}
