// The band of the last sweep or overall response and the curves of the two models over its 51
// frequencies; the response plots and the CSV export read them.
#pragma once

#include <array>

namespace quelmar {

constexpr int kSweepSlots = 56;   // slots 51 to 55 are spare
constexpr int kSweepPoints = 51;  // point i lies at sweepFromMHz + i x (to - from) / 50

using SweepCurve = std::array<float, kSweepSlots>;

struct SweepState {
    float sweepFromMHz = 0;
    float sweepToMHz = 0;
    SweepCurve classicGainCurve{};  // a sweep's gain, or an overall response's matched gain
    SweepCurve classicFrontToBackCurve{};
    SweepCurve classicZinRealCurve{};
    SweepCurve classicZinImagCurve{};
    SweepCurve classicVswrCurve{};
    SweepCurve necGainCurve{};  // a sweep's gain, or an overall response's matched gain
    SweepCurve necFrontToBackCurve{};
    SweepCurve necZinRealCurve{};
    SweepCurve necZinImagCurve{};
    SweepCurve necEfficiencyCurve{};
    SweepCurve necVswrCurve{};
};

// The frequency of grid point i (0 to 50) of the band from fromMHz to toMHz, in single precision
// as every calculation, plot and export of the band takes it: the step (to - from) / 50 is
// rounded first, then from + i x step.
inline float sweepFrequency(float fromMHz, float toMHz, int point) {
    const float step = (toMHz - fromMHz) / 50.0f;
    return fromMHz + static_cast<float>(point) * step;
}

}  // namespace quelmar
