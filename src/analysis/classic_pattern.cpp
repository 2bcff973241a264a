#include "analysis/classic_pattern.h"

#include <cmath>

#include "design/number_forms.h"
#include "design/physical_constants.h"

namespace quelmar {

namespace {

// The forward reference is taken just off the boom, where the E-plane factor has no 0 / 0.
constexpr float kForwardTheta = 0.00001f;
constexpr float kFieldScale = 60;  // the far field of a current element, 60 I per metre of k h
constexpr float kThreeDbDown = 57;

// What every direction needs of element i, worked out once.
struct ElementTerms {
    double spacingTimesK = 0;  // d_i k
    float kh = 0;              // k h_i, rounded to single precision
    float cosKh = 0;
    float hFactor = 0;  // the H-plane element factor 1 - cos(k h_i), the same in every direction
    double currentRe = 0;
    double currentIm = 0;
};

struct Power {
    float e = 0;
    float h = 0;
};

// The radiated power density (up to a constant) in the direction theta in both planes: the
// element fields summed in double precision with their phases along the boom.
Power powerAt(const std::array<ElementTerms, kElementSlots>& terms, int n, float theta) {
    const float sinTheta = std::sin(theta);
    const float cosTheta = std::cos(theta);
    double eRe = 0;
    double eIm = 0;
    double hRe = 0;
    double hIm = 0;
    for (int i = 1; i <= n; ++i) {
        const ElementTerms& t = terms[i];
        const float phase = static_cast<float>(t.spacingTimesK * cosTheta);
        const double cosPhase = std::cos(phase);
        const double sinPhase = std::sin(phase);
        // At exactly 90 degrees the factor is 0 / 0 with the limit 0.
        const float eFactor =
            cosTheta == 0 ? 0.0f : (std::cos(t.kh * sinTheta) - t.cosKh) / cosTheta;
        const double re = cosPhase * t.currentRe - sinPhase * t.currentIm;
        const double im = sinPhase * t.currentRe + cosPhase * t.currentIm;
        eRe += eFactor * re;
        eIm += eFactor * im;
        hRe += t.hFactor * re;
        hIm += t.hFactor * im;
    }
    auto power = [](double re, double im) {
        const double fieldRe = kFieldScale * re;
        const double fieldIm = kFieldScale * im;
        return static_cast<float>(fieldRe * fieldRe + fieldIm * fieldIm);
    };
    return {power(eRe, eIm), power(hRe, hIm)};
}

float levelDb(float power) {
    return static_cast<float>(10 * log10Single(power));
}

// The stored value of a direction: dB relative to forward plus 60, floored at 0. A direction
// without power (a logarithm of minus infinity) lands on the floor.
float patternValue(float power, float forwardLevel) {
    const float value = levelDb(power) + 60.0f - forwardLevel;
    return value > 0 ? value : 0.0f;
}

}  // namespace

std::optional<ClassicPattern> classicPatternOf(const DesignRecord& design, double waveNumber,
                                               const std::array<float, kElementSlots>& currentRe,
                                               const std::array<float, kElementSlots>& currentIm) {
    const int n = design.elementCount;
    if (n < 2 || n > kMaxElements || !std::isfinite(waveNumber)) return std::nullopt;

    std::array<ElementTerms, kElementSlots> terms{};
    for (int i = 1; i <= n; ++i) {
        ElementTerms& t = terms[i];
        t.spacingTimesK = static_cast<double>(design.elementSpacing[i]) * waveNumber;
        t.kh = static_cast<float>(waveNumber * static_cast<float>(design.elementLength[i] / 2));
        t.cosKh = std::cos(t.kh);
        t.hFactor = 1 - t.cosKh;
        t.currentRe = currentRe[i];
        t.currentIm = currentIm[i];
    }

    const float forwardPower = powerAt(terms, n, kForwardTheta).e;
    if (!(forwardPower > 0) || !std::isfinite(forwardPower)) return std::nullopt;
    const float forwardLevel = levelDb(forwardPower);

    ClassicPattern pattern;
    const float step = kPiSingle / 240.0f;
    float theta = 0;
    for (int j = 0; j < kPatternDirections; ++j) {
        const Power power = powerAt(terms, n, theta);
        pattern.h[j] = patternValue(power.h, forwardLevel);
        pattern.e[j] = patternValue(power.e, forwardLevel);
        // The first direction 3 dB down gives the width; no interpolation between directions.
        if (pattern.h[j] <= kThreeDbDown && pattern.beamwidthH == 0) pattern.beamwidthH = 2 * theta;
        if (pattern.e[j] <= kThreeDbDown && pattern.beamwidthE == 0) pattern.beamwidthE = 2 * theta;
        theta += step;
    }
    return pattern;
}

std::optional<ClassicPattern> classicPatternOf(const DesignRecord& design,
                                               const ClassicSolution& solution) {
    if (solution.refusal) return std::nullopt;
    return classicPatternOf(design, solution.waveNumber, solution.currentRe, solution.currentIm);
}

}  // namespace quelmar
