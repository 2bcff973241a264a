// The pattern arrays of the two models and their beamwidths, as the last pattern calculations
// left them; the plots, the CSV export and the optimisers read them.
#pragma once

#include <array>

namespace quelmar {

// Slots 0 to 240 hold the directions 0, 0.75, ..., 180 degrees from the forward direction; the
// other slots stay 0.
constexpr int kPatternSlots = 251;
constexpr int kPatternDirections = 241;

// Each value is the level in dB relative to the forward direction plus 60, floored at 0 (not
// limited above 60).
using PatternArray = std::array<float, kPatternSlots>;

struct PatternState {
    PatternArray classicPatternE{};
    PatternArray classicPatternH{};
    PatternArray necPatternE{};
    PatternArray necPatternH{};
    // Full 3 dB beamwidths in radians; 0 when the level never fell by 3 dB or the plane was not
    // computed.
    float classicBeamwidthE = 0;
    float classicBeamwidthH = 0;
    float necBeamwidthE = 0;
    float necBeamwidthH = 0;
};

}  // namespace quelmar
