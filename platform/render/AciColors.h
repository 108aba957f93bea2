#pragma once
// The drawing colour index: 256 colours numbered 0-255, as RGB.
#include <cstdint>

namespace render {

// 0xRRGGBB of index 1-255 (index 7 is white, 250-255 greys); 0 and 256, which
// mean "by block" and "by layer", and anything outside give 7's white.
uint32_t AciToRgb(int index);

}  // namespace render
