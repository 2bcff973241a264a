// Numerical pieces of the moment-method model: a sine and cosine that the compiler can vectorise,
// Gauss-Legendre rules made at compile time, and the internal impedance of a round wire.
#pragma once

#include <array>
#include <cmath>
#include <complex>

#include "design/physical_constants.h"

namespace quelmar::mom {

// sin x and cos x together, branch-free, so that a loop of them vectorises. The argument is
// reduced by the nearest multiple of pi/2 (Cody and Waite's three-part constant, exact for
// |x| < 1e5, far beyond the phases of any design), then Taylor series to x^13 and x^14 on
// [-pi/4, pi/4] (truncation below 3e-14) give the pair, and the quadrant picks and signs them.
// Every rounding to an integer uses the 1.5 * 2^52 addition, so no call to floor remains.
inline void sinCos(double x, double& sine, double& cosine) {
    constexpr double kRound = 6755399441055744.0;  // 1.5 * 2^52
    constexpr double kTwoOverPi = 0.63661977236758134308;
    // pi/2 in three parts, the first two of 33 significant bits, so that q times either is
    // exact for q below 2^20.
    constexpr double kPiOver2A = 1.57079632673412561417;
    constexpr double kPiOver2B = 6.07710050630396597660e-11;
    constexpr double kPiOver2C = 2.02226624879595063154e-21;
    const double q = (x * kTwoOverPi + kRound) - kRound;
    const double r = ((x - q * kPiOver2A) - q * kPiOver2B) - q * kPiOver2C;
    const double r2 = r * r;
    const double s =
        r + r * r2 *
                (-1.0 / 6 +
                 r2 * (1.0 / 120 + r2 * (-1.0 / 5040 +
                                         r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800 +
                                                                    r2 * (1.0 / 6227020800.0))))));
    const double c =
        1 + r2 * (-0.5 +
                  r2 * (1.0 / 24 +
                        r2 * (-1.0 / 720 +
                              r2 * (1.0 / 40320 +
                                    r2 * (-1.0 / 3628800 +
                                          r2 * (1.0 / 479001600 + r2 * (-1.0 / 87178291200.0)))))));
    // The quadrant q mod 4 as its two bits: odd (bit 0) and high (bit 1).
    const double half = (q * 0.5 - 0.25 + kRound) - kRound;       // floor(q / 2)
    const double quarter = (q * 0.25 - 0.375 + kRound) - kRound;  // floor(q / 4)
    const double odd = q - 2 * half;
    const double high = half - 2 * quarter;
    const double sineSign = 1 - 2 * high;
    const double cosineSign = 1 - 2 * (high + odd - 2 * high * odd);
    sine = sineSign * (s + odd * (c - s));
    cosine = cosineSign * (c + odd * (s - c));
}

// A Gauss-Legendre rule of n points on [0, 1] (Abramowitz and Stegun, Handbook of Mathematical
// Functions, 25.4.29): the roots of the Legendre polynomial P_n by Newton's method from the
// estimate cos(pi (i - 1/4) / (n + 1/2)), the weights 2 / ((1 - x^2) P_n'(x)^2), both mapped
// from [-1, 1] to [0, 1].
template <int N>
struct GaussRule {
    std::array<double, N> t{};  // abscissae in (0, 1), increasing
    std::array<double, N> w{};  // weights, summing to 1
};

namespace detail {

constexpr double constexprCos(double x) {
    // Enough for a starting estimate: x lies in [0, pi], reduce to [-pi/2, pi/2] by symmetry.
    double sign = 1;
    if (x > kFullPi / 2) {
        x = kFullPi - x;
        sign = -1;
    }
    double term = 1;
    double sum = 1;
    for (int k = 1; k < 20; ++k) {
        term *= -x * x / ((2 * k - 1) * (2 * k));
        sum += term;
    }
    return sign * sum;
}

}  // namespace detail

template <int N>
constexpr GaussRule<N> gaussRule() {
    GaussRule<N> rule;
    for (int i = 0; i < N; ++i) {
        double x = detail::constexprCos(kFullPi * (i + 0.75) / (N + 0.5));
        double derivative = 1;
        for (int iteration = 0; iteration < 100; ++iteration) {
            double p0 = 1;
            double p1 = x;
            for (int k = 2; k <= N; ++k) {
                const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            derivative = N * (x * p1 - p0) / (x * x - 1);
            const double step = p1 / derivative;
            x -= step;
            if (step < 1e-17 && step > -1e-17) break;
        }
        // Recompute the derivative at the converged root for the weight.
        double p0 = 1;
        double p1 = x;
        for (int k = 2; k <= N; ++k) {
            const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
            p0 = p1;
            p1 = p2;
        }
        derivative = N * (x * p1 - p0) / (x * x - 1);
        // Roots come out decreasing; store them increasing on [0, 1].
        rule.t[N - 1 - i] = (1 + x) / 2;
        rule.w[N - 1 - i] = 1 / ((1 - x * x) * derivative * derivative);
    }
    return rule;
}

// The internal impedance per metre of a round wire of radius a (m) and conductivity sigma (S/m)
// at angular frequency omega, with the current's skin effect: Z = T J0(T a) / (2 pi a sigma
// J1(T a)) with T^2 = -j omega mu0 sigma (Ramo, Whinnery and Van Duzer, Fields and Waves in
// Communication Electronics, 3rd ed., section 5.6, for e^{j omega t}). NEC 2 loads a wire of
// finite conductivity with the same impedance (its theory manual, part I, on wire loading).
// For a large |T a| the ratio J0/J1 follows Hankel's asymptotic expansion (Abramowitz and
// Stegun 9.2.5 to 9.2.10), which gives the familiar (1 + j) / (2 pi a sigma delta) + R_dc / 4;
// otherwise the ratio J1/J0 is the continued fraction of the recurrence
// J_{n-1}/J_n = 2n/z - J_{n+1}/J_n (A&S 9.1.27), evaluated from a depth beyond |z|.
inline std::complex<double> wireInternalImpedance(double radius, double sigma, double omega) {
    constexpr double kMu0 = 4e-7 * kFullPi;
    using Complex = std::complex<double>;
    const double skinDepth = std::sqrt(2 / (omega * kMu0 * sigma));
    const Complex t = Complex(1, -1) / skinDepth;  // sqrt(-j omega mu0 sigma)
    const Complex z = t * radius;
    Complex j0OverJ1;
    if (std::abs(z) > 40) {
        // J_n(z) ~ H1_n(z) / 2 for Im z << 0; P and Q to the second order.
        const Complex eightZ = 8.0 * z;
        const Complex p0 = 1.0 - 9.0 / (2.0 * eightZ * eightZ);
        const Complex q0 = -1.0 / eightZ;
        const Complex p1 = 1.0 + 15.0 / (2.0 * eightZ * eightZ);
        const Complex q1 = 3.0 / eightZ;
        j0OverJ1 = Complex(0, 1) * (p0 + Complex(0, 1) * q0) / (p1 + Complex(0, 1) * q1);
    } else {
        const int depth = static_cast<int>(std::abs(z)) + 40;
        Complex ratio = 0;  // J_{n+1} / J_n at the depth
        for (int n = depth; n >= 1; --n)
            ratio = 1.0 / (2.0 * n / z - ratio);
        j0OverJ1 = 1.0 / ratio;  // ratio is now J1 / J0
    }
    return t * j0OverJ1 / (2 * kFullPi * radius * sigma);
}

}  // namespace quelmar::mom
