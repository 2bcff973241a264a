#include "matching/match_calculators.h"

#include <cmath>
#include <limits>

#include "design/number_forms.h"
#include "design/physical_constants.h"

namespace quelmar {

const char* const kNeedsPositiveReactance =
    "This sort of Match is intended to be used when the residual Antenna reactance is Posative. "
    "\n\r Either try a different match such as the L Match or Auto Resonate the DE length to the "
    "required value.";
const char* const kNeedsNegativeReactance =
    "This sort of Match is intended to be used when the residual Antenna reactance is Negative. "
    "\n\r Either try a different match such as the C Match or Auto Resonate the DE length to the "
    "required value.";
const char* const kResistanceAboveFeeder =
    "This sort of Match is intended to be used when the Antenna resistance is less than the "
    "Feeder \n\r Either try a different transmission line or Auto Resonate the DE length to the "
    "required value.";
const char* const kTooMuchCapacitance =
    "Too much capacitive reactance, match not possible. \r\n Try different values";

namespace {

constexpr double kArmTwoPi = 6.28319;  // 2 pi as the arm-length formula writes it
constexpr double kHairpinVelocityFactor = 0.975;

// An arithmetic failure inside a calculator: a division by zero, a value too large for single
// precision, a square root or logarithm of a negative number, an arcCosh below 1. The
// calculator ends with "Bad values try again".
struct ArithmeticFault {};

[[noreturn]] void arithmeticFault() {
    throw ArithmeticFault{};
}

// A value stored in single precision.
float single(double value) {
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        arithmeticFault();
    }
    return static_cast<float>(value);
}

double quotient(double numerator, double denominator) {
    if (denominator == 0) arithmeticFault();
    const double q = numerator / denominator;
    if (!std::isfinite(q)) arithmeticFault();
    return q;
}

double root(double x) {
    if (!(x >= 0)) arithmeticFault();
    return std::sqrt(x);
}

double logOf(double x) {
    if (!(x > 0)) arithmeticFault();
    return std::log(x);
}

float arcCoshOf(double x) {
    auto value = arcCosh(x);
    if (!value) arithmeticFault();
    return *value;
}

float divReal(double p, double q, double r, double s) {
    auto value = complexDivReal(single(p), single(q), single(r), single(s));
    if (!value) arithmeticFault();
    return *value;
}

float divImag(double p, double q, double r, double s) {
    auto value = complexDivImag(single(p), single(q), single(r), single(s));
    if (!value) arithmeticFault();
    return *value;
}

double square(double x) {
    return x * x;
}

MatchOutcome& fail(MatchOutcome& outcome, const char* message) {
    outcome.message = message;
    return outcome;
}

// Step-up ratio N of a line of two unequal conductors, radius a (the element) and r (the rod),
// at centre spacing s.
float stepUpRatio(float a, float r, float s) {
    const float b = single(quotient(a, r));
    const float u = single(quotient(s, r));
    const float a1 = arcCoshOf(quotient(square(u) + square(b) - 1, 2.0 * u * b));
    const float a2 = arcCoshOf(quotient(square(u) - square(b) + 1, 2.0 * u));
    return single(square(1 + quotient(a2, a1)));
}

// Characteristic impedance of the same line.
float sectionImpedance(float a, float r, float s) {
    return single(60.0 * arcCoshOf(quotient(square(s) - square(a) - square(r), 2.0 * a * r)));
}

// The input impedance of the gamma form jmK x N Za / (N Za + 2jK), m = 1 for the gamma and 2 for
// the tee: its real and imaginary parts.
struct Impedance {
    float re = 0;
    float im = 0;
};

Impedance rodInputImpedance(double m, float k, float n, float r, float x) {
    const double p = -m * k * n * x;
    const double q = m * k * n * r;
    const double den = static_cast<double>(r) * n;
    const double dim = static_cast<double>(x) * n + 2.0 * k;
    return {divReal(p, q, den, dim), divImag(p, q, den, dim)};
}

// Discrete capacitor, discrete inductor and hairpin: a shunt reactance across the terminals.
MatchOutcome shuntMatch(MatchKind kind, const MatchInputs& in, const ImpedanceSource& source) {
    MatchOutcome out;
    out.fields.matchType = "";
    auto za = source(MatchTrial{"", in.armLength, in.rodDiameter});
    if (!za) return out;
    const float r = za->resistance;
    const float x = za->reactance;
    const bool capacitor = kind == MatchKind::Capacitor;
    if (capacitor && x < 0) return fail(out, kNeedsPositiveReactance);
    if (!capacitor && x > 0) return fail(out, kNeedsNegativeReactance);

    try {
        const float z0 = in.lineImpedance;
        const float f = in.frequencyMHz;
        const float xa = capacitor ? x : -x;
        const float rp = single(quotient(square(xa), r) + r);
        if (!capacitor && z0 <= 0) return out;
        if (z0 < r) return fail(out, kResistanceAboveFeeder);
        const float perfect = single(root((static_cast<double>(z0) - r) * r));
        const float g =
            single(quotient(std::fabs(static_cast<double>(rp) - z0), static_cast<double>(rp) + z0));
        const float vswr = single(quotient(1.0 + g, 1.0 - g));
        const float xp = single(quotient(square(r), xa) + xa);
        if (kind == MatchKind::Capacitor) {
            out.fields.matchParam4 =
                single(quotient(1000000.0, xp * static_cast<double>(f) * kTwoPi));
        } else if (kind == MatchKind::Inductor) {
            out.fields.matchParam4 = single(quotient(xp, f * kTwoPi));
        } else {
            // Wires not farther apart than their diameter touch or overlap: no line at all.
            if (!(in.spacing > in.rodDiameter)) return fail(out, kBadValues);
            const double ratio = quotient(2.0 * in.spacing, in.rodDiameter);
            if (!(ratio > 0)) arithmeticFault();
            const float zh = single(276.0 * log10Single(single(ratio)));
            if (!(zh > 0)) return fail(out, kBadValues);
            out.fields.matchSectionZ0 = zh;
            const float degrees = single(std::atan(quotient(xp, zh)) * 180 / kPi);
            const float length = single(
                quotient(degrees * kSpeedOfLightMetresMHz * kHairpinVelocityFactor, f * 360.0));
            if (!(length > 0)) return fail(out, kBadValues);
            out.fields.matchParam1 = length;
            out.fields.matchParam4 = 0.0f;
        }
        out.fields.matchType = matchTypeKeyword(kind);
        out.vswr = vswr;
        out.suggestedReactance = capacitor ? perfect : -perfect;
        out.complete = true;
    } catch (const ArithmeticFault&) {
        out.message = kBadValues;
    }
    return out;
}

// What a rod match's own step hands back to its pass.
struct StubReactance {
    float armReactance = 0;  // the reactance the arm is cut for (K, or K' of the omega)
    float residual = 0;      // Xres, the reactance the series capacitor cancels
};

// The own step of a gamma, tee or omega match, or of their variants without capacitor, for an
// antenna R + jX and a section of step-up ratio n. Sets the outcome's ratio (and suggestion);
// nothing, with the outcome's message set, when the kind cannot match this impedance.
std::optional<StubReactance> rodStep(MatchKind kind, float r, float x, float n,
                                     const MatchInputs& in, MatchOutcome& out) {
    const float z0 = in.lineImpedance;
    if (kind == MatchKind::GammaNoC || kind == MatchKind::TeeNoC) {
        // Without a capacitor the stub alone must make the input resistive, which takes a
        // capacitive antenna; the resistance is then brought to Z0 by retuning the antenna.
        if (x >= 0) {
            fail(out, kNeedsCapacitiveAntenna);
            return std::nullopt;
        }
        const double share = kind == MatchKind::GammaNoC ? 2.0 : 1.0;
        if (single(square(r)) > single(quotient(share * z0 * r, n))) {
            fail(out, kMatchNotPossible);
            return std::nullopt;
        }
        out.suggestedReactance = -single(root(quotient(share * z0 * r, n) - square(r)));
        const float k = single(quotient(-(square(r) + square(x)) * n, 2.0 * x));
        const Impedance zin = rodInputImpedance(1, k, n, r, x);
        const double load = kind == MatchKind::GammaNoC ? z0 : z0 / 2.0;
        const ReflectionParts g = reflectionParts(zin.re, zin.im, load);
        const float rho = single(root(quotient(g.numerator, g.denominator)));
        out.vswr = single(quotient(1.0 + rho, 1.0 - rho));
        return StubReactance{k, 0};
    }

    const bool tee = kind == MatchKind::Tee;
    const double feasible = (quotient(square(x), r) + r) * n / (tee ? 1.0 : 2.0);
    if (single(feasible) < z0) {
        fail(out, kMatchNotPossible);
        return std::nullopt;
    }
    // The stub reactance K that makes the input's real part Z0.
    const float qa = single(4.0 * z0 - (tee ? 4.0 : 2.0) * n * r);
    const float qb = single(4.0 * x * n * z0);
    const float qc = single((square(r) + square(x)) * square(n) * z0);
    const float discriminant = single(square(qb) - 4.0 * qa * qc);
    if (discriminant < 0) {
        fail(out, kMatchNotPossible);
        return std::nullopt;
    }
    const float k1 = single(quotient(-qb + std::sqrt(discriminant), 2.0 * qa));
    const float k2 = single(quotient(-qb - std::sqrt(discriminant), 2.0 * qa));
    float k = 0;
    if (kind == MatchKind::Omega) {
        k = k2 > 0 ? k2 : k1;
    } else if (k1 > 0 && k2 > 0) {
        k = k2 < k1 ? k2 : k1;
    } else {
        k = k1 > 0 ? k1 : k2;
    }
    if (!(k > 0)) {
        fail(out, kMatchNotPossible);
        return std::nullopt;
    }
    float armReactance = k;
    if (kind == MatchKind::Omega) {
        // The rod in parallel with the shunt capacitor C2 presents K.
        const float xc2 = single(quotient(1000000.0, in.frequencyMHz * kTwoPi * in.shuntCapacitor));
        armReactance = single(quotient(static_cast<double>(k) * xc2, static_cast<double>(k) + xc2));
    }
    const float residual = rodInputImpedance(tee ? 2 : 1, k, n, r, x).im;
    if (residual < 0) {
        fail(out, kTooMuchCapacitance);
        return std::nullopt;
    }
    if (!tee) out.vswr = 1;
    return StubReactance{armReactance, residual};
}

// Gamma, tee and omega with and without capacitors: the arm is the length of a shorted stub of
// the section's impedance with the required reactance, found again with the antenna impedance
// the arm of the pass before gives, until it settles.
MatchOutcome rodMatch(MatchKind kind, const MatchInputs& in, const ImpedanceSource& source) {
    MatchOutcome out;
    const char* keyword = matchTypeKeyword(kind);
    try {
        const float f = in.frequencyMHz;
        const float longestArm = single(3.0 * in.drivenLength / 8);
        float guess = single(0.33 * in.drivenLength / 2);
        out.fields.matchParam1 = guess;
        for (int pass = 0; pass < kMaxMatchPasses; ++pass) {
            auto za = source(MatchTrial{keyword, *out.fields.matchParam1, in.rodDiameter});
            out.fields.matchType = "";
            if (!za) return out;
            if (in.rodDiameter <= 0 || in.spacing <= 0 || in.lineImpedance <= 0) return out;

            const float a = single(in.drivenDiameter / 2.0);
            const float rod = single(in.rodDiameter / 2.0);
            const float n = stepUpRatio(a, rod, in.spacing);
            out.fields.matchStepUpRatio = n;
            const float zs = sectionImpedance(a, rod, in.spacing);
            out.fields.matchSectionZ0 = zs;

            auto stub = rodStep(kind, za->resistance, za->reactance, n, in, out);
            if (!stub) return out;
            const float arm = single(quotient(
                std::atan(quotient(stub->armReactance, zs)) / kArmTwoPi * kSpeedOfLightMetresMHz,
                f));
            out.fields.matchParam1 = arm;
            if (kind == MatchKind::Gamma || kind == MatchKind::Omega) {
                out.fields.matchParam4 = single(quotient(500000.0, f * kPi * stub->residual));
            } else if (kind == MatchKind::Tee) {
                out.fields.matchParam4 = single(quotient(1000000.0, f * kPi * stub->residual));
            }
            out.fields.matchType = keyword;

            if (single(std::fabs(static_cast<double>(guess) - arm)) <= 0.01f) {
                if (kind == MatchKind::Tee) out.vswr = 1;
                out.complete = true;
                return out;
            }
            guess = arm;
            if (guess > longestArm) return fail(out, kMatchNotPossible);
        }
    } catch (const ArithmeticFault&) {
        return fail(out, kBadValues);
    }
    out = MatchOutcome{};
    out.fields.matchParam1 = in.armLength;
    return fail(out, kNoMatchFound);
}

// Folded dipole: the second conductor sized for the step-up Z0 / R, found again with the
// impedance the folded dipole of the pass before gives, until its diameter settles.
MatchOutcome foldedMatch(const MatchInputs& in, const ImpedanceSource& source) {
    MatchOutcome out;
    const char* keyword = matchTypeKeyword(MatchKind::Folded);
    try {
        const float z0 = in.lineImpedance;
        const float s = in.spacing;
        const float f = in.frequencyMHz;
        float guess = in.drivenDiameter;
        out.fields.matchParam3 = guess;
        float param1 = in.armLength;
        for (int pass = 0; pass < kMaxMatchPasses; ++pass) {
            auto za = source(MatchTrial{keyword, param1, *out.fields.matchParam3});
            out.fields.matchType = "";
            if (!za) return out;
            if (s <= 0 || z0 <= 0) return out;
            const float r = za->resistance;
            const float x = za->reactance;

            const float a = single(in.drivenDiameter / 2.0);
            // The radius for which 1 + ln(S / r) / ln(S / a) equals sqrt(Z0 / R).
            const float rod =
                single(std::exp(logOf(s) - (root(quotient(z0, r)) - 1) * logOf(quotient(s, a))));
            if (rod < 0.0005f) {
                out.messageTitle = kArmDiameterTooSmallTitle;
                return fail(out, kArmDiameterTooSmall);
            }
            const float zs = sectionImpedance(a, rod, s);
            out.fields.matchSectionZ0 = zs;
            param1 = single(in.drivenLength / 2.0);
            out.fields.matchParam1 = param1;
            const float n = stepUpRatio(a, rod, s);
            out.fields.matchStepUpRatio = n;
            // Each half of the folded dipole is a shorted stub across the stepped-up antenna.
            const float xs = single(zs * std::tan(f / kSpeedOfLightMetresMHz * kTwoPi * param1));
            const float residual = rodInputImpedance(2, xs, n, r, x).im;
            if (residual < 0) return fail(out, kTooMuchCapacitance);
            float capacitor = 0;
            if (residual >= 1) {
                capacitor = single(quotient(1000000.0, f * kPi * residual));
                if (capacitor < 0) capacitor = 0;
            }
            out.fields.matchParam4 = capacitor;
            param1 = single(static_cast<double>(in.boomCorrectionFactor) * in.boomDiameter +
                            in.drivenLength / 2.0);
            out.fields.matchParam1 = param1;
            out.fields.matchType = keyword;
            const float diameter = single(2.0 * rod);
            out.fields.matchParam3 = diameter;
            if (single(std::fabs(static_cast<double>(diameter) - guess)) <= 0.0001f) {
                out.vswr = 1;
                out.complete = true;
                return out;
            }
            guess = diameter;
        }
    } catch (const ArithmeticFault&) {
        return fail(out, kBadValues);
    }
    out = MatchOutcome{};
    out.fields.matchParam1 = in.armLength;
    out.fields.matchParam3 = in.rodDiameter;
    return fail(out, kNoMatchFound);
}

MatchOutcome directMatch(const MatchInputs& in, const ImpedanceSource& source) {
    MatchOutcome out;
    out.fields.matchType = "";
    if (in.lineImpedance <= 0) return fail(out, kLineImpedanceNotPositive);
    auto za = source(MatchTrial{"", in.armLength, in.rodDiameter});
    if (!za) return out;
    auto vswr = standingWaveRatio(za->resistance, za->reactance, in.lineImpedance);
    if (!vswr) {
        const bool hasResistance =
            za->resistance > 0 && std::isfinite(za->resistance) && std::isfinite(za->reactance);
        return fail(out, hasResistance ? kVswrTooLarge : kNoFiniteVswr);
    }
    out.vswr = *vswr;
    out.fields.matchType = matchTypeKeyword(MatchKind::Direct);
    out.complete = true;
    return out;
}

}  // namespace

bool suggestsReactance(MatchKind kind) {
    return kind == MatchKind::Capacitor || kind == MatchKind::Inductor ||
           kind == MatchKind::Hairpin || kind == MatchKind::GammaNoC || kind == MatchKind::TeeNoC;
}

std::optional<float> arcCosh(double x) {
    if (!(x >= 1) || !std::isfinite(x)) return std::nullopt;
    const double value = std::log(x + std::sqrt(x * x - 1));
    if (!std::isfinite(value)) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<float> standingWaveRatio(float r, float x, float z0) {
    if (!(z0 > 0) || !(r > 0)) return std::nullopt;
    const ReflectionParts g = reflectionParts(r, x, z0);
    if (!std::isfinite(g.numerator) || !std::isfinite(g.denominator)) return std::nullopt;
    const float rho = static_cast<float>(std::sqrt(g.numerator / g.denominator));
    if (!(rho < 1)) return std::nullopt;
    return singleQuotient(1.0 + rho, 1.0 - rho);
}

MatchOutcome calculateMatch(MatchKind kind, const MatchInputs& inputs,
                            const ImpedanceSource& source) {
    switch (kind) {
        case MatchKind::Capacitor:
        case MatchKind::Inductor:
        case MatchKind::Hairpin:
            return shuntMatch(kind, inputs, source);
        case MatchKind::Folded:
            return foldedMatch(inputs, source);
        case MatchKind::Direct:
            return directMatch(inputs, source);
        default:
            return rodMatch(kind, inputs, source);
    }
}

}  // namespace quelmar
