#include "mom/mom_far_field.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

#include "design/number_forms.h"
#include "mom/mom_math.h"

// Element i lies along x at y_i on the boom and carries the even current I_i(x). In the
// direction u (a unit vector) its radiation vector is
//   N_i(u) = integral I_i(x) e^{jk x u_x} dx e^{jk y_i u_y}
//          = 2 integral_0^{L/2} I_i cos(k u_x x) dx e^{jk y_i u_y},
// and the power gain is eta k^2 |x-part of N across u|^2 / (8 pi P_in), 4 pi times the
// radiation intensity over the input power (Balanis, Antenna Theory, 3rd ed.: the far field of a
// line current, chapter 4; radiation intensity and gain, chapter 2). The part of the x direction
// across u is sqrt(1 - u_x^2).
//
// E plane (the xy plane), alpha from the boom: u = (sin alpha, cos alpha, 0).
// H plane (the yz plane):                       u = (0, cos alpha, sin alpha).
// Both share the phases along the boom; the H plane needs only integral I dx, the E plane the
// integral against cos(k x sin alpha), which the cosine's power series turns into a sum of the
// element's current moments M_n = 2 integral_0^{L/2} I x^{2n} dx with the coefficients
// (-1)^n (k sin alpha)^{2n} / (2n)!, worked out once per angle for every element.

namespace quelmar {

namespace {

using Complex = std::complex<double>;

constexpr double kMu0 = 4e-7 * kFullPi;
constexpr double kEta = kMu0 * kSpeedOfLightMetresMHz * 1e6;
constexpr int kMaxTerms = MomFarField::kMaxTerms;
// The series stops where its terms fall below this fraction of the moments' scale.
constexpr double kSeriesTolerance = 1e-16;
constexpr auto kMomentRule = mom::gaussRule<6>();

struct ElementMoments {
    int terms = 0;
    std::array<Complex, kMaxTerms> moment{};
};

void momentsOf(const MomElementCurrent& current, double k, ElementMoments& out) {
    const double halfLength = current.position[current.points - 1];
    const double x = k * halfLength;
    // Terms: x^{2n} / (2n)! below the tolerance (its largest term is about e^x).
    double term = 1;
    int terms = 1;
    while (terms < kMaxTerms) {
        term *= x * x / ((2.0 * terms - 1) * (2.0 * terms));
        ++terms;
        if (term < kSeriesTolerance) break;
    }
    out.terms = terms;
    std::fill_n(out.moment.begin(), terms, Complex{});
    for (int q = 0; q + 1 < current.points; ++q) {
        const double a = current.position[q];
        const double d = current.position[q + 1] - a;
        double sinKd = 0;
        double cosKd = 0;
        mom::sinCos(k * d, sinKd, cosKd);
        for (size_t i = 0; i < kMomentRule.t.size(); ++i) {
            const double t = kMomentRule.t[i];
            const double xi = a + d * t;
            double sinT = 0;
            double cosT = 0;
            mom::sinCos(k * d * t, sinT, cosT);
            // sin(kd (1 - t)) = sin kd cos(kd t) - cos kd sin(kd t)
            const Complex value = (current.current[q] * (sinKd * cosT - cosKd * sinT) +
                                   current.current[q + 1] * sinT) /
                                  sinKd;
            const Complex weighted = 2.0 * d * kMomentRule.w[i] * value;
            const double xi2 = xi * xi;
            double power = 1;
            for (int n = 0; n < terms; ++n) {
                out.moment[n] += weighted * power;
                power *= xi2;
            }
        }
    }
}

double levelDbi(double gain) {
    if (!(gain > 0) || !std::isfinite(gain)) return kMomNoPowerDbi;
    return std::max(10 * std::log10(gain), kMomNoPowerDbi);
}

}  // namespace

bool momPatternPlanes(const MomSolution& solution, double stepDegrees, MomPattern& pattern) {
    pattern.eDbi.clear();
    pattern.hDbi.clear();
    pattern.stepDegrees = stepDegrees;
    if (solution.refusal || !(stepDegrees > 0) || !(stepDegrees <= 180) ||
        !(solution.inputPowerWatts > 0)) {
        return false;
    }
    const int count = solution.elementCount;
    const double k = solution.waveNumber;
    std::array<ElementMoments, kElementSlots> moments;
    int terms = 1;
    for (int i = 1; i <= count; ++i) {
        momentsOf(solution.elementCurrent[i], k, moments[i]);
        terms = std::max(terms, moments[i].terms);
    }
    const int angles = static_cast<int>(std::floor(180 / stepDegrees + 1e-9)) + 1;
    pattern.eDbi.resize(static_cast<size_t>(angles));
    pattern.hDbi.resize(static_cast<size_t>(angles));
    const double gainScale = kEta * k * k / (8 * kFullPi * solution.inputPowerWatts);

    std::array<double, kMaxTerms> coefficient{};
    std::array<double, kElementSlots> phaseRe{};
    std::array<double, kElementSlots> phaseIm{};
    for (int j = 0; j < angles; ++j) {
        const double alpha = j * stepDegrees * kFullPi / 180;
        const double sinAlpha = std::sin(alpha);
        const double cosAlpha = std::cos(alpha);
        const double ku2 = (k * sinAlpha) * (k * sinAlpha);
        coefficient[0] = 1;
        for (int n = 1; n < terms; ++n) {
            coefficient[n] = -coefficient[n - 1] * ku2 / ((2.0 * n - 1) * (2.0 * n));
        }
        for (int i = 1; i <= count; ++i) {
            mom::sinCos(k * solution.elementPosition[i] * cosAlpha, phaseIm[i], phaseRe[i]);
        }
        Complex e{};
        Complex h{};
        for (int i = 1; i <= count; ++i) {
            const ElementMoments& m = moments[i];
            Complex factor{};
            for (int n = 0; n < m.terms; ++n)
                factor += coefficient[n] * m.moment[n];
            const Complex phase(phaseRe[i], phaseIm[i]);
            e += factor * phase;
            h += m.moment[0] * phase;
        }
        const double across = cosAlpha * cosAlpha;  // 1 - u_x^2 in the E plane
        pattern.eDbi[static_cast<size_t>(j)] = levelDbi(gainScale * across * std::norm(e));
        pattern.hDbi[static_cast<size_t>(j)] = levelDbi(gainScale * std::norm(h));
    }
    return true;
}

MomFarField::MomFarField(const MomSolution& solution) {
    if (solution.refusal || !(solution.inputPowerWatts > 0)) return;
    waveNumber_ = solution.waveNumber;
    gainScale_ = kEta * waveNumber_ * waveNumber_ / (8 * kPi * solution.inputPowerWatts);
    ElementMoments moments;
    for (int i = 1; i <= solution.elementCount; ++i) {
        momentsOf(solution.elementCurrent[i], waveNumber_, moments);
        Element& element = elements_.emplace_back();
        element.position = solution.elementPosition[i];
        element.terms = moments.terms;
        element.moment = moments.moment;
    }
}

double MomFarField::powerGain(double ux, double uy) const {
    if (elements_.empty()) return 0;
    // The radiation vector along x: each element's integral of I cos(k ux x), as the series of
    // its moments, with the phase of its place on the boom.
    const double ku2 = (waveNumber_ * ux) * (waveNumber_ * ux);
    std::array<double, kMaxTerms> coefficient{};
    coefficient[0] = 1;
    for (int n = 1; n < kMaxTerms; ++n)
        coefficient[n] = -coefficient[n - 1] * ku2 / ((2.0 * n - 1) * (2.0 * n));
    Complex field{};
    for (const Element& element : elements_) {
        Complex factor{};
        for (int n = 0; n < element.terms; ++n)
            factor += coefficient[n] * element.moment[n];
        double sinPhase = 0;
        double cosPhase = 0;
        mom::sinCos(waveNumber_ * element.position * uy, sinPhase, cosPhase);
        field += factor * Complex(cosPhase, sinPhase);
    }
    const double across = std::max(0.0, 1 - ux * ux);  // the part of x across the direction
    return gainScale_ * across * std::norm(field);
}

}  // namespace quelmar
