#pragma once
// Conversion between Lisp values and resbuf chains: integers that fit 16 bits
// as RTSHORT, others RTLONG; reals RTREAL; strings RTSTR; T RTT; nil RTNIL;
// lists RTLB ... RTLE (a dotted pair with RTDOTE); entity names RTENAME;
// other symbols RTSTR with their name. Functions cannot be passed.
#include "platform/host/lisp/Value.h"
#include "platform/host/resbuf.h"

#include <QVariant>

namespace host {

// One value as nodes (an atom is one node, a list is RTLB ... RTLE).
resbuf* chainFromValue(const lisp::Value& value);
// Each item in turn, as a handler's argument chain (null for no items).
resbuf* chainFromItems(const lisp::Args& items);
// The items a chain describes, in order; throws LispError on a malformed chain.
lisp::Args itemsFromChain(const resbuf* chain);
// A chain as one value: a single item is itself, several items form a list.
lisp::Value valueFromChain(const resbuf* chain);

// For host commands and system variables.
QVariant variantFromValue(const lisp::Value& value);
lisp::Value valueFromVariant(const QVariant& value);

}  // namespace host
