// The Classic radiation pattern: the far fields of the element currents the Classic solver found,
// summed in the E-plane (the plane of the elements) and the H-plane (across them, through the
// boom), from the forward direction to the back.
#pragma once

#include <array>
#include <optional>

#include "analysis/pattern_state.h"
#include "classic/classic_solver.h"
#include "design/design_record.h"

namespace quelmar {

struct ClassicPattern {
    PatternArray e{};  // levels as PatternState keeps them: dB relative to forward plus 60
    PatternArray h{};
    float beamwidthE = 0;  // full 3 dB width in radians; 0 when the level never fell 3 dB
    float beamwidthH = 0;
};

// Both planes of the pattern of a solved design: element i carries currentRe[i] + j currentIm[i]
// at its place on the boom, and waveNumber is k of the frequency they were solved at. Reads
// nothing else, allocates nothing and may run on any thread. Nothing when the design has fewer
// than two elements or the currents radiate nothing forwards.
std::optional<ClassicPattern> classicPatternOf(const DesignRecord& design, double waveNumber,
                                               const std::array<float, kElementSlots>& currentRe,
                                               const std::array<float, kElementSlots>& currentIm);

// The same from a solution of solveClassic; nothing when the solver refused the design.
std::optional<ClassicPattern> classicPatternOf(const DesignRecord& design,
                                               const ClassicSolution& solution);

}  // namespace quelmar
