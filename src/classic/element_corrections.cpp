#include "classic/element_corrections.h"

#include <cmath>

#include "design/match_kind.h"
#include "design/physical_constants.h"

namespace quelmar {

namespace {

constexpr double kTwoPiSquared = 19.7392088073335;

// Natural logarithm taken in double and rounded to single, as every single-precision
// transcendental in the program.
float logSingle(float x) {
    return static_cast<float>(std::log(static_cast<double>(x)));
}

}  // namespace

std::optional<float> parallelConductorDiameter(float d, float dr, float s) {
    // !(x > 0) also turns away a NaN.
    if (!(d > 0) || !(dr > 0) || !(s > 0)) return std::nullopt;
    const float c1 = static_cast<float>(kPi * d);
    const float c2 = static_cast<float>(kPi * dr);
    const float bracket = static_cast<float>(static_cast<double>(c1) * c1 * logSingle(d / 2) +
                                             static_cast<double>(c2) * c2 * logSingle(dr / 2) +
                                             kTwoPiSquared * d * dr * logSingle(s));
    const float sum = c1 + c2;
    const float e =
        static_cast<float>(static_cast<double>(bracket) / (static_cast<double>(sum) * sum));
    const float diameter = static_cast<float>(2 * std::exp(static_cast<double>(e)));
    if (!std::isfinite(diameter)) return std::nullopt;
    return diameter;
}

float matchEquivalentDiameter(const DesignRecord& design) {
    const float d = design.elementDiameter[2];
    const float armLength = design.matchParam1;
    const auto kind = matchKindOf(design.matchType);
    const bool rod = kind && isRodMatch(*kind);
    if ((!rod && kind != MatchKind::Folded) || armLength == 0) return d;

    const auto equivalent = parallelConductorDiameter(d, design.matchParam3, design.matchParam2);
    if (!equivalent) return d;
    if (!rod) return *equivalent;

    // The arm covers the fraction 2a/L of the element; the widening grows with it. Worked in
    // double and rounded once, so an arm of exactly half the element gives the equivalent
    // diameter bit for bit.
    const float fraction = 2 * armLength / design.elementLength[2];
    const float result = static_cast<float>(d + (static_cast<double>(*equivalent) - d) *
                                                    static_cast<double>(fraction));
    return std::isfinite(result) ? result : d;
}

}  // namespace quelmar
