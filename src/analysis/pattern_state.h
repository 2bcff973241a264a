// The pattern arrays of the models and their beamwidths, as the last pattern calculations
// left them; the plots, the CSV export and the optimisers read them.
#pragma once

#include <array>

#include "design/model_kind.h"

namespace quelmar {

// Slots 0 to 240 hold the directions 0, 0.75, ..., 180 degrees from the forward direction; the
// other slots stay 0.
constexpr int kPatternSlots = 251;
constexpr int kPatternDirections = 241;

// Each value is the level in dB relative to the forward direction plus 60, floored at 0 (not
// limited above 60).
using PatternArray = std::array<float, kPatternSlots>;

// One model's pattern in the two planes. Full 3 dB beamwidths in radians; 0 when the level never
// fell by 3 dB or the plane was not computed.
struct ModelPattern {
    PatternArray e{};
    PatternArray h{};
    float beamwidthE = 0;
    float beamwidthH = 0;
};

// The patterns of every model, as the last pattern calculation of each left them.
struct PatternState {
    std::array<ModelPattern, kModelCount> models{};

    ModelPattern& of(ModelKind model) { return models[modelIndex(model)]; }
    const ModelPattern& of(ModelKind model) const { return models[modelIndex(model)]; }
};

}  // namespace quelmar
