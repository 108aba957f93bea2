#pragma once
// A plain text standing where an attribute or attribute definition shows a value, for
// work that turns blocks into loose geometry (explode, special copy).
#include <QString>

#include "platform/oda/OdDbEntity.h"

class OdDbText;

namespace vx {

// A new text with the shown text's place, alignment and text properties carrying value;
// a height of 0 (none given) leaves the text's own default height.
OdDbEntityPtr PlainTextLike(const OdDbText& shown, const QString& value);

}  // namespace vx
