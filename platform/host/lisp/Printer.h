#pragma once
// Text of a value as princ (strings raw) or prin1 (strings quoted and escaped) shows it.
#include "platform/host/lisp/Value.h"

namespace lisp {

QString princText(const Value& value);
QString prin1Text(const Value& value);
QString realText(double value);  // 1.5 -> "1.5", 3.0 -> "3.0", six significant digits

}  // namespace lisp
