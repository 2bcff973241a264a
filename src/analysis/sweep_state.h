// The band of the last sweep or overall response and the curves of the models over its 51
// frequencies; the response plots and the CSV export read them.
#pragma once

#include <array>

#include "design/model_kind.h"

namespace quelmar {

constexpr int kSweepSlots = 56;   // slots 51 to 55 are spare
constexpr int kSweepPoints = 51;  // point i lies at sweepFromMHz + i x (to - from) / 50

using SweepCurve = std::array<float, kSweepSlots>;

// One model's curves over the band. An overall response leaves its matched gain in gain and its
// VSWR in vswr; a model without an efficiency leaves that curve as it was.
struct ModelSweep {
    SweepCurve gain{};  // a sweep's gain, or an overall response's matched gain
    SweepCurve frontToBack{};
    SweepCurve zinReal{};
    SweepCurve zinImag{};
    SweepCurve efficiency{};
    SweepCurve vswr{};
};

struct SweepState {
    float sweepFromMHz = 0;
    float sweepToMHz = 0;
    std::array<ModelSweep, kModelCount> models{};

    ModelSweep& of(ModelKind model) { return models[modelIndex(model)]; }
    const ModelSweep& of(ModelKind model) const { return models[modelIndex(model)]; }
};

// The frequency of grid point i (0 to 50) of the band from fromMHz to toMHz, in single precision
// as every calculation, plot and export of the band takes it: the step (to - from) / 50 is
// rounded first, then from + i x step.
inline float sweepFrequency(float fromMHz, float toMHz, int point) {
    const float step = (toMHz - fromMHz) / 50.0f;
    return fromMHz + static_cast<float>(point) * step;
}

}  // namespace quelmar
