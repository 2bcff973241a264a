#include "analysis/matched_impedance.h"

#include <cmath>
#include <limits>

#include "analysis/impedance_math.h"
#include "design/match_kind.h"
#include "design/number_forms.h"
#include "design/physical_constants.h"

namespace quelmar {

namespace {

constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();

// The reactance of the shorted rod-and-element section: Z0s tan(beta l), l = matchParam1.
float rodReactance(const DesignRecord& design, float f) {
    const double angle = f / kSpeedOfLightMetresMHz * kTwoPi * design.matchParam1;
    return static_cast<float>(design.matchSectionZ0 * std::tan(angle));
}

// The reactance magnitude of a capacitor of picofarads at f MHz.
float capacitorReactance(float f, float picofarads) {
    return static_cast<float>(1e6 / (f * kTwoPi * picofarads));
}

// A stored capacitance of 0 is no capacitor (the folded dipole's calculator stores 0 when the
// residual reactance needs none): in series it adds no reactance, across a pair of terminals it
// takes nothing away.
bool isCapacitor(float picofarads) {
    return picofarads != 0;
}

float seriesCapacitorReactance(float f, float picofarads) {
    return isCapacitor(picofarads) ? capacitorReactance(f, picofarads) : 0.0f;
}

// The rod section stepping the antenna up by N and loaded by the rod's reactance: numerator
// j armK x N Za over N Za + j 2K. The gamma has armK = K (one arm), the tee armK = 2K.
Impedance rodSection(Impedance za, float n, float armK, float k) {
    const float numRe = -armK * n * za.x;
    const float numIm = armK * n * za.r;
    const float denRe = n * za.r;
    const float denIm = n * za.x + 2 * k;
    // A quotient without a value (a zero denominator) stays without one: mismatchOf refuses it.
    return {complexDivReal(numRe, numIm, denRe, denIm).value_or(kNoValue),
            complexDivImag(numRe, numIm, denRe, denIm).value_or(kNoValue)};
}

// A shunt reactance a across the antenna: ja Za / (Za + ja).
Impedance shunt(Impedance za, float a) {
    const float r = za.r;
    const float x = za.x;
    const float denominator = r * r + (x + a) * (x + a);
    return {a * a * r / denominator, (a * r * r + a * x * (x + a)) / denominator};
}

}  // namespace

Impedance matchedInputImpedance(const DesignRecord& design, float frequencyMHz, Impedance antenna) {
    const auto kind = matchKindOf(design.matchType);
    if (!kind) return antenna;
    const float f = frequencyMHz;
    const float n = design.matchStepUpRatio;
    switch (*kind) {
        case MatchKind::Tee:
        case MatchKind::Folded:
        case MatchKind::TeeNoC: {
            const float k = rodReactance(design, f);
            Impedance seen = rodSection(antenna, n, 2 * k, k);
            // matchParam4 is the capacitor of each side: the two are in series.
            if (*kind != MatchKind::TeeNoC)
                seen.x -= 2 * seriesCapacitorReactance(f, design.matchParam4);
            return seen;
        }
        case MatchKind::Gamma:
        case MatchKind::GammaNoC:
        case MatchKind::Omega: {
            float k = rodReactance(design, f);
            if (*kind == MatchKind::Omega && isCapacitor(design.matchParam5)) {
                // The rod in parallel with the shunt capacitor C2.
                const float xc2 = capacitorReactance(f, design.matchParam5);
                k = -xc2 * k / (k - xc2);
            }
            Impedance seen = rodSection(antenna, n, k, k);
            if (*kind != MatchKind::GammaNoC)
                seen.x -= seriesCapacitorReactance(f, design.matchParam4);
            return seen;
        }
        case MatchKind::Inductor:
            return shunt(antenna, static_cast<float>(f * kTwoPi * design.matchParam4));
        case MatchKind::Capacitor:
            if (!isCapacitor(design.matchParam4)) return antenna;
            return shunt(antenna, -capacitorReactance(f, design.matchParam4));
        case MatchKind::Hairpin:
            return shunt(antenna, rodReactance(design, f));
        case MatchKind::Direct:
            break;
    }
    return antenna;
}

std::optional<Mismatch> mismatchOf(Impedance seen, float lineImpedance) {
    const float z0 = lineImpedance;
    if (!(z0 > 0) || !std::isfinite(z0) || !(seen.r > 0) || !std::isfinite(seen.r) ||
        !std::isfinite(seen.x)) {
        return std::nullopt;
    }
    const ReflectionParts g = reflectionParts(seen.r, seen.x, z0);
    Mismatch m;
    m.rho = static_cast<float>(std::sqrt(g.numerator / g.denominator));
    m.vswr = (1 + m.rho) / (1 - m.rho);
    m.lossDb = static_cast<float>(10 * log10Single(1 - m.rho * m.rho));
    if (!(m.rho < 1) || !std::isfinite(m.vswr) || !std::isfinite(m.lossDb)) return std::nullopt;
    return m;
}

}  // namespace quelmar
