#include "toolbox/scaling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "design/design_checks.h"
#include "design/messages.h"
#include "design/number_forms.h"

namespace quelmar {

namespace {

bool usable(float value) {
    return std::isfinite(value) && value != 0;
}

std::optional<float> lawsonLength(float length, float d, float lo, float ln, float dn) {
    if (!(d > 0) || !(dn > 0) || !(lo > 0) || !(ln > 0) || length == 0) return std::nullopt;
    const float w = log10Single(lo / d);
    const float shortening = static_cast<float>(10.7575 * w - 8);
    if (!usable(shortening)) return std::nullopt;
    const float w1 = static_cast<float>(1 - 1 / static_cast<double>(shortening));
    const float k1 = w1 / (2 * length / lo);
    if (!usable(k1)) return std::nullopt;
    const float t = (1 / k1 - k1) * static_cast<float>(215.15 * w - 160);
    const float wn = log10Single(ln / dn);
    const float divisor = static_cast<float>(215.15 * wn - 160);
    if (!usable(divisor) || !std::isfinite(t)) return std::nullopt;
    const float p = t / divisor;
    const float k2 = (std::sqrt(p * p + 4) - p) / 2;
    const float newShortening = static_cast<float>(10.7575 * wn - 8);
    if (!usable(k2) || !usable(newShortening)) return std::nullopt;
    const float w2 = static_cast<float>(1 - 1 / static_cast<double>(newShortening));
    return ln * (w2 / (2 * k2));
}

std::optional<float> dl6wuLength(float length, float d, float lo, float ln, float dn) {
    if (!(d > 0) || !(dn > 0) || !(lo > 0) || !(ln > 0)) return std::nullopt;
    const float q1 = log10Single(2 * lo / d);
    const float t = static_cast<float>((2 * length / lo - 1) * (430.3 * q1 - 320) + 40);
    const float q2 = log10Single(2 * ln / dn);
    const float divisor = static_cast<float>(430.3 * q2 - 320);
    if (!usable(divisor)) return std::nullopt;
    return static_cast<float>((static_cast<double>(t) - 40) / divisor + 1) * ln / 2;
}

}  // namespace

std::optional<float> scaledLength(ScalingMethod method, float length, float oldDiameter,
                                  float oldWavelength, float newWavelength, float newDiameter) {
    const auto result =
        method == ScalingMethod::Lawson
            ? lawsonLength(length, oldDiameter, oldWavelength, newWavelength, newDiameter)
            : dl6wuLength(length, oldDiameter, oldWavelength, newWavelength, newDiameter);
    if (!result || !std::isfinite(*result) || !(*result > 0)) return std::nullopt;
    return result;
}

ScaledDesign scaledDesign(const DesignRecord& design, float newFrequencyMHz, float newDiameter,
                          ScalingMethod method) {
    const float fo = design.frequencyMHz;
    const float fn = newFrequencyMHz;
    const float spacingFactor = fo / fn;
    const float ln = static_cast<float>(kSpeedOfLightMetresMHz / fn);
    const float lo = static_cast<float>(kSpeedOfLightMetresMHz / fo);
    // Every element is worked out before any is changed, so refused input leaves nothing half
    // done.
    DesignRecord scaled = design;
    const int count = std::clamp<int>(design.elementCount, 0, kMaxElements);
    for (int i = 1; i <= count; ++i) {
        if (!(design.elementDiameter[i] > 0)) {
            return {std::nullopt, "Element " + bareForm(i) +
                                      " has a diameter of 0 or below and cannot be scaled. The "
                                      "design was not changed."};
        }
        const auto length = scaledLength(method, design.elementLength[i], design.elementDiameter[i],
                                         lo, ln, newDiameter);
        const float spacing = design.elementSpacing[i] * spacingFactor;
        if (!length || !std::isfinite(spacing)) {
            return {std::nullopt,
                    "The design cannot be scaled to this frequency and diameter: element " +
                        bareForm(i) + " would get no valid length. The design was not changed."};
        }
        scaled.elementDiameter[i] = newDiameter;
        scaled.elementLength[i] = *length;
        scaled.elementSpacing[i] = spacing;
    }
    scaled.frequencyMHz = fn;
    return {scaled, ""};
}

}  // namespace quelmar
