#include "analysis/pattern_levels.h"

#include <array>

#include "design/physical_constants.h"
#include "mom/mom_far_field.h"
#include "mom/mom_solver.h"
#include "nec/engine_output.h"

namespace quelmar {

namespace {

// Twice the angle of slot j in radians is j times this.
constexpr double kSlotWidthTimesTwo = kPi / 120;
constexpr float kThreeDbDown = 57;
constexpr double kSlotDegrees = 0.75;

}  // namespace

float patternFromGains(const float* gainsDbi, PatternArray& patternArray) {
    // The forward gain in dBi, unconverted: the pattern is relative to it.
    const float forward = gainsDbi[0];
    float beamwidth = 0;
    for (int j = 0; j < kPatternDirections; ++j) {
        const float value = gainsDbi[j] + 60.0f - forward;
        patternArray[j] = value > 0 ? value : 0.0f;
        if (beamwidth == 0 && patternArray[j] <= kThreeDbDown) {
            beamwidth = static_cast<float>(j * kSlotWidthTimesTwo);
        }
    }
    return beamwidth;
}

float necPatternFromRecord(const EngineRecord& record, PatternArray& patternArray) {
    return patternFromGains(record.gainsDbi.data(), patternArray);
}

std::optional<ModelPattern> momPatternOf(const MomSolution& solution) {
    MomPattern planes;
    if (!momPatternPlanes(solution, kSlotDegrees, planes)) return std::nullopt;
    if (planes.eDbi.size() < kPatternDirections || planes.hDbi.size() < kPatternDirections)
        return std::nullopt;
    std::array<float, kPatternDirections> gains{};
    ModelPattern pattern;
    for (int j = 0; j < kPatternDirections; ++j)
        gains[j] = static_cast<float>(planes.eDbi[static_cast<size_t>(j)]);
    pattern.beamwidthE = patternFromGains(gains.data(), pattern.e);
    for (int j = 0; j < kPatternDirections; ++j)
        gains[j] = static_cast<float>(planes.hDbi[static_cast<size_t>(j)]);
    pattern.beamwidthH = patternFromGains(gains.data(), pattern.h);
    if (pattern.beamwidthE == 0 || pattern.beamwidthH == 0) return std::nullopt;
    return pattern;
}

}  // namespace quelmar
