#include "classic/impedance_kernels.h"
#include "classic/rounded_math.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace quelmar {

namespace {

// Each formula below is written once, over the real type T. With T = float every named
// intermediate and every result is single precision, and the functions sin, cos, sqrt and log
// are taken in double and rounded to single; with T = double everything is double.

using namespace rounded;

template <typename T>
using CosSinOf = std::conditional_t<std::is_same_v<T, float>, CosSinSingle, CosSinDouble>;
template <typename T>
using ImpedanceOf = std::conditional_t<std::is_same_v<T, float>, ImpedanceSingle, ImpedanceDouble>;

constexpr double kEulerGamma = 0.5772156649;
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kSeriesLimit = 10;  // the power series below, the continued fraction from here

// Ci and Si by their power series in Horner form. Accurate in double to about 1e-13 below 10;
// the terms grow too large for it beyond.
template <typename T>
CosSinOf<T> cosSinSeries(T x) {
    const int termCount = static_cast<int>(std::floor(1.5 * x + 5));
    T p = 1;
    T q = 1;
    for (int n = termCount; n >= 1; --n) {
        const double pDivisor = static_cast<double>(n + 1) * (n + 1) * (4 * n + 2);
        const double qDivisor = static_cast<double>(n) * (2 * n + 1) * (2 * n + 1);
        p = static_cast<T>(1 - x * x * n * p / pDivisor);
        q = static_cast<T>(1 - x * x * (n - 0.5) * q / qDivisor);
    }
    const T ci = static_cast<T>(logOf<T>(x) + kEulerGamma - x * (x * p) / 4);
    const T si = x * q;
    return {ci, si};
}

// Ci and Si for large x from the continued fraction of E1(ix) = -Ci(x) + j(Si(x) - pi/2),
// evaluated by the modified Lentz method, always in double.
CosSinDouble cosSinContinuedFraction(double x) {
    struct Complex {
        double re;
        double im;
    };
    const auto multiply = [](Complex a, Complex b) {
        return Complex{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
    };
    const auto reciprocal = [](Complex a) {
        const double modulusSquared = a.re * a.re + a.im * a.im;
        return Complex{a.re / modulusSquared, -a.im / modulusSquared};
    };
    constexpr double kTiny = 1e-300;
    constexpr double kTolerance = 4 * std::numeric_limits<double>::epsilon();
    constexpr int kMaxTerms = 200;

    Complex b{1, x};
    Complex c{1 / kTiny, 0};
    Complex d = reciprocal(b);
    Complex h = d;
    for (int i = 2; i <= kMaxTerms; ++i) {
        const double a = -static_cast<double>(i - 1) * (i - 1);
        b.re += 2;
        d = reciprocal(Complex{a * d.re + b.re, a * d.im + b.im});
        const Complex aOverC = reciprocal(c);
        c = Complex{b.re + a * aOverC.re, b.im + a * aOverC.im};
        const Complex delta = multiply(c, d);
        h = multiply(h, delta);
        if (std::abs(delta.re - 1) + std::abs(delta.im) < kTolerance) break;
    }
    h = multiply(Complex{std::cos(x), -std::sin(x)}, h);
    return {-h.re, kHalfPi + h.im};
}

template <typename T>
CosSinOf<T> cosSinImpl(T x) {
    if (x < kSeriesLimit) return cosSinSeries(x);
    const CosSinDouble wide = cosSinContinuedFraction(x);
    return {static_cast<T>(wide.ci), static_cast<T>(wide.si)};
}

template <typename T>
ImpedanceOf<T> selfImpedanceImpl(T sinKh, T cosKh, T h, T a, double k) {
    const T c = cosKh;
    const T weights[5] = {1, -4 * c, 4 * c * c + 2, -4 * c, 1};  // points m = -2 .. 2

    // The term of point m seen from direction t depends on t m only: the pair (m, t) and the
    // pair (-m, -t) give the same term bit for bit. So the first five terms in the order of
    // summation are evaluated, the other five reuse them, and the sum is taken in full order.
    T termR[5] = {};  // by u = t m + 2
    T termX[5] = {};
    bool evaluated[5] = {};
    T r = 0;
    T x = 0;
    for (int m = -2; m <= 2; ++m) {
        for (int t = -1; t <= 1; t += 2) {
            const int u = t * m + 2;
            if (!evaluated[u]) {
                const T z = m * h;
                T v = sqrtOf<T>(a * a + z * z) - t * z;
                if (a / 10 > v) {
                    // A thin wire seen from far along its own axis: the difference above loses
                    // its digits, so the first terms of its expansion stand in for it.
                    const T absZ = std::abs(z);
                    v = a * a / (2 * absZ) - a * a * a * a / (8 * absZ * absZ * absZ);
                }
                const CosSinOf<T> integrals = cosSinImpl(static_cast<T>(k * v));
                const T g = static_cast<T>(t * k * z);
                const T cosG = cosOf<T>(g);
                const T sinG = sinOf<T>(g);
                const T w = weights[m + 2];
                termR[u] = w * (cosG * integrals.ci - sinG * integrals.si);
                termX[u] = w * (sinG * integrals.ci + cosG * integrals.si);
                evaluated[u] = true;
            }
            r = r + termR[u];
            x = x - termX[u];
        }
    }
    return {15 * r / (sinKh * sinKh), 15 * x / (sinKh * sinKh)};
}

// Three-point Simpson rule along the lower element (half-length r) of the field of the higher
// element (half-length q) at distance d.
template <typename T>
ImpedanceOf<T> mutualImpedanceImpl(T r, T q, T d, double k) {
    const T r1 = sqrtOf<T>(d * d + (q - r / 2) * (q - r / 2));
    const T r2 = sqrtOf<T>(d * d + (r / 2 + q) * (r / 2 + q));
    const T r0 = sqrtOf<T>(d * d + (r / 2) * (r / 2));
    const T rm = sqrtOf<T>(d * d + q * q);
    const T f = 2 * cosOf<T>(k * q);
    const T gr = sinOf<T>(k * r);
    const T gq = sinOf<T>(k * q);
    const T u = sinOf<T>(k * r / 2);
    const T resistance =
        -10 * r *
        (gr * (f * sinOf<T>(k * d) / d - 2 * sinOf<T>(k * rm) / rm) +
         4 * u * (-sinOf<T>(k * r1) / r1 + f * sinOf<T>(k * r0) / r0 - sinOf<T>(k * r2) / r2)) /
        (gr * gq);
    const T reactance =
        10 * r *
        (gr * (2 * cosOf<T>(k * rm) / rm - f * cosOf<T>(k * d) / d) +
         4 * u * (cosOf<T>(k * r1) / r1 - f * cosOf<T>(k * r0) / r0 + cosOf<T>(k * r2) / r2)) /
        (gr * gq);
    return {resistance, reactance};
}

}  // namespace

CosSinSingle cosSinIntegrals(float x) {
    return cosSinImpl(x);
}
CosSinDouble cosSinIntegrals(double x) {
    return cosSinImpl(x);
}

ImpedanceSingle selfImpedance(float sinKh, float cosKh, float h, float a, double k) {
    return selfImpedanceImpl(sinKh, cosKh, h, a, k);
}
ImpedanceDouble selfImpedance(double sinKh, double cosKh, double h, double a, double k) {
    return selfImpedanceImpl(sinKh, cosKh, h, a, k);
}

ImpedanceSingle mutualImpedance(float hLow, float hHigh, float d, double k) {
    return mutualImpedanceImpl(hLow, hHigh, d, k);
}
ImpedanceDouble mutualImpedance(double hLow, double hHigh, double d, double k) {
    return mutualImpedanceImpl(hLow, hHigh, d, k);
}

int packedIndex(int i, int j, int n) {
    return (i - 1) * n - (i * i - i) / 2 + j;
}

}  // namespace quelmar
