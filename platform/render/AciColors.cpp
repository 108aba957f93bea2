/*
 * Turns a drawing colour index into 0xRRGGBB in one of three ways: indices 1-9 come from a fixed
 * table, 250-255 from a grey table, and 10-249 are computed by hueColor. Every index outside 1-255
 * falls back to the white of index 7.
 */
#include "platform/render/AciColors.h"

#include <array>
#include <cmath>

namespace render {

namespace {

// 10-249: 24 hues 15 degrees apart; in each group of ten, five brightnesses,
// each at full saturation (even) and at half saturation (odd).
uint32_t hueColor(int index)
{
    static constexpr std::array<double, 5> kValues{255, 165, 127, 76, 38};
    // Index 10 gives hue 0, value 255 and saturation 1, so chroma is 255, low is 0 and rising is
    // 0, which yields r 255, g 0, b 0. Index 249 gives hue 345, so sector is 5.75 and the default
    // case applies.
    const double hue = (index / 10 - 1) * 15.0;
    const double value = kValues[size_t((index % 10) / 2)];
    const double saturation = index % 2 ? 0.5 : 1.0;
    const double chroma = value * saturation;
    const double low = value - chroma;
    const double sector = hue / 60.0;
    // The standard HSV-to-RGB step: rising climbs from low to value across even sectors and falls
    // back across odd ones.
    const double rising = low + chroma * (1 - std::abs(std::fmod(sector, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (int(sector)) {
    case 0: r = value; g = rising; b = low; break;
    case 1: r = rising; g = value; b = low; break;
    case 2: r = low; g = value; b = rising; break;
    case 3: r = low; g = rising; b = value; break;
    case 4: r = rising; g = low; b = value; break;
    default: r = value; g = low; b = rising; break;
    }
    // Each channel is truncated, not rounded: index 11 (half saturation) gives g and b of 127.5,
    // written as 127.
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

}  // namespace

uint32_t AciToRgb(int index)
{
    static constexpr std::array<uint32_t, 10> kFirst{0xFFFFFF, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                                     0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
    static constexpr std::array<uint32_t, 6> kGreys{0x333333, 0x505050, 0x696969, 0x828282, 0xBEBEBE, 0xFFFFFF};
    // Negative indices are not folded to their absolute value here; inkIfShown does that before
    // calling.
    if (index < 1 || index > 255)
        return kFirst[7];
    if (index < 10)
        return kFirst[size_t(index)];
    if (index >= 250)
        return kGreys[size_t(index - 250)];
    return hueColor(index);
}

}  // namespace render
