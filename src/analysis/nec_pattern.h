// The pattern of one plane from the NEC 2 engine's 241 gains.
#pragma once

#include "analysis/pattern_state.h"
#include "nec/engine_output.h"

namespace quelmar {

// The pattern of one engine record of a 241-point cut: each gain as its level relative to the
// forward gain plus 60, floored at 0. Returns the 3 dB beamwidth, 0 when the level never fell
// 3 dB.
float necPatternFromRecord(const EngineRecord& record, PatternArray& patternArray);

}  // namespace quelmar
