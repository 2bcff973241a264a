// A plane's pattern from the power gains of a model that computes them (NEC 2 and Fast MoM), at
// the 241 directions of the pattern arrays, and the pattern of a Fast MoM solution.
#pragma once

#include <optional>

#include "analysis/pattern_state.h"
#include "nec/engine_output.h"

namespace quelmar {

struct MomSolution;

// The pattern of 241 gains (dBi) from the forward direction to the back, in steps of 0.75
// degrees: each gain as its level relative to the forward gain plus 60, floored at 0. Returns the
// 3 dB beamwidth, 0 when the level never fell 3 dB.
float patternFromGains(const float* gainsDbi, PatternArray& patternArray);

// The same from one engine record of a 241-point cut.
float necPatternFromRecord(const EngineRecord& record, PatternArray& patternArray);

// Both planes of a Fast MoM solution; nothing when the solution was refused or a plane never
// falls 3 dB below its forward gain.
std::optional<ModelPattern> momPatternOf(const MomSolution& solution);

}  // namespace quelmar
