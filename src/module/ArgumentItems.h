#pragma once
// A call's arguments taken item by item: the interpreter passes a list argument
// as a sub-list (RTLB ... RTLE), which counts as one argument.
#include <vector>

#include "platform/host/resbuf.h"

// The first node of each argument, in order.
std::vector<const resbuf*> ArgumentItems(const resbuf* head);

// A number argument (RTSHORT, RTLONG or RTREAL) as a real; false for anything else.
bool NumberOfItem(const resbuf* item, double& value);

// A point argument: RTPOINT or RT3DPOINT, or a list of two or three numbers as
// the interpreter passes a point it built; false for anything else.
bool PointOfItem(const resbuf* item, double& x, double& y);
