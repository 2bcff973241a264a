#include "classic/impedance_kernels.h"
#include "classic/rounded_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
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
template <typename T>
using ElementTermsOf =
    std::conditional_t<std::is_same_v<T, float>, ElementTermsSingle, ElementTermsDouble>;

constexpr double kEulerGamma = 0.5772156649;
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kSeriesLimit = 10;  // the power series below, the continued fraction from here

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

// Ci and Si of each of the arguments x. Below 10 by their power series in Horner form, which
// is accurate in double to about 1e-13 there (its terms grow too large beyond); from 10 on by
// the continued fraction. The series of the different arguments are independent and run side
// by side, so that the divisions of one need not wait for those of another; each runs exactly
// the steps it would run alone.
template <typename T, size_t count>
std::array<CosSinOf<T>, count> cosSinSideBySide(const std::array<T, count>& x) {
    std::array<int, count> termCount{};  // 0 for the continued fraction
    std::array<T, count> p;
    std::array<T, count> q;
    int mostTerms = 0;
    for (size_t b = 0; b < count; ++b) {
        p[b] = 1;
        q[b] = 1;
        if (x[b] < kSeriesLimit) {
            termCount[b] = static_cast<int>(std::floor(1.5 * x[b] + 5));
            mostTerms = std::max(mostTerms, termCount[b]);
        }
    }
    for (int n = mostTerms; n >= 1; --n) {
        const double pDivisor = static_cast<double>(n + 1) * (n + 1) * (4 * n + 2);
        const double qDivisor = static_cast<double>(n) * (2 * n + 1) * (2 * n + 1);
        for (size_t b = 0; b < count; ++b) {
            if (n > termCount[b]) continue;
            p[b] = static_cast<T>(1 - x[b] * x[b] * n * p[b] / pDivisor);
            q[b] = static_cast<T>(1 - x[b] * x[b] * (n - 0.5) * q[b] / qDivisor);
        }
    }
    std::array<CosSinOf<T>, count> integrals;
    for (size_t b = 0; b < count; ++b) {
        if (x[b] < kSeriesLimit) {
            integrals[b].ci =
                static_cast<T>(logOf<T>(x[b]) + kEulerGamma - x[b] * (x[b] * p[b]) / 4);
            integrals[b].si = x[b] * q[b];
        } else {
            const CosSinDouble wide = cosSinContinuedFraction(x[b]);
            integrals[b] = {static_cast<T>(wide.ci), static_cast<T>(wide.si)};
        }
    }
    return integrals;
}

template <typename T>
CosSinOf<T> cosSinImpl(T x) {
    return cosSinSideBySide(std::array<T, 1>{x})[0];
}

template <typename T>
ImpedanceOf<T> selfImpedanceImpl(T sinKh, T cosKh, T h, T a, double k) {
    const T c = cosKh;
    const T weights[5] = {1, -4 * c, 4 * c * c + 2, -4 * c, 1};  // points m = -2 .. 2

    // The term of point m seen from direction t depends on t m only: the pair (m, t) and the
    // pair (-m, -t) give the same term bit for bit. So the five distinct terms, numbered by
    // u = t m + 2, are evaluated once each (from the pair that comes first in the order of
    // summation) and the sum is taken over all ten in full order.
    constexpr int kPointOf[5] = {-2, -1, 0, -1, -2};
    constexpr int kDirectionOf[5] = {1, 1, -1, -1, -1};
    std::array<T, 5> argument;
    std::array<T, 5> g;
    for (int u = 0; u < 5; ++u) {
        const int m = kPointOf[u];
        const int t = kDirectionOf[u];
        const T z = m * h;
        T v = sqrtOf<T>(a * a + z * z) - t * z;
        if (a / 10 > v) {
            // A thin wire seen from far along its own axis: the difference above loses its
            // digits, so the first terms of its expansion stand in for it.
            const T absZ = std::abs(z);
            v = a * a / (2 * absZ) - a * a * a * a / (8 * absZ * absZ * absZ);
        }
        argument[u] = static_cast<T>(k * v);
        g[u] = static_cast<T>(t * k * z);
    }
    const std::array<CosSinOf<T>, 5> integrals = cosSinSideBySide(argument);
    T termR[5];
    T termX[5];
    for (int u = 0; u < 5; ++u) {
        const T cosG = cosOf<T>(g[u]);
        const T sinG = sinOf<T>(g[u]);
        const T w = weights[kPointOf[u] + 2];
        termR[u] = w * (cosG * integrals[u].ci - sinG * integrals[u].si);
        termX[u] = w * (sinG * integrals[u].ci + cosG * integrals[u].si);
    }
    T r = 0;
    T x = 0;
    for (int m = -2; m <= 2; ++m) {
        for (int t = -1; t <= 1; t += 2) {
            r = r + termR[t * m + 2];
            x = x - termX[t * m + 2];
        }
    }
    return {15 * r / (sinKh * sinKh), 15 * x / (sinKh * sinKh)};
}

template <typename T>
ElementTermsOf<T> elementTermsImpl(T h, double k) {
    return {h, sinOf<T>(k * h), cosOf<T>(k * h), sinOf<T>(k * h / 2)};
}

// Three-point Simpson rule along the lower element (half-length r) of the field of the higher
// element (half-length q) at distance d.
template <typename T>
ImpedanceOf<T> mutualImpedanceImpl(const ElementTermsOf<T>& low, const ElementTermsOf<T>& high, T d,
                                   double k) {
    const T r = low.h;
    const T q = high.h;
    const T r1 = sqrtOf<T>(d * d + (q - r / 2) * (q - r / 2));
    const T r2 = sqrtOf<T>(d * d + (r / 2 + q) * (r / 2 + q));
    const T r0 = sqrtOf<T>(d * d + (r / 2) * (r / 2));
    const T rm = sqrtOf<T>(d * d + q * q);
    const T f = 2 * high.cosKh;
    const T gr = low.sinKh;
    const T gq = high.sinKh;
    const T u = low.sinHalfKh;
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

ElementTermsSingle elementTerms(float h, double k) {
    return elementTermsImpl(h, k);
}
ElementTermsDouble elementTerms(double h, double k) {
    return elementTermsImpl(h, k);
}

ImpedanceSingle mutualImpedance(const ElementTermsSingle& low, const ElementTermsSingle& high,
                                float d, double k) {
    return mutualImpedanceImpl<float>(low, high, d, k);
}
ImpedanceDouble mutualImpedance(const ElementTermsDouble& low, const ElementTermsDouble& high,
                                double d, double k) {
    return mutualImpedanceImpl<double>(low, high, d, k);
}

ImpedanceSingle mutualImpedance(float hLow, float hHigh, float d, double k) {
    return mutualImpedance(elementTerms(hLow, k), elementTerms(hHigh, k), d, k);
}
ImpedanceDouble mutualImpedance(double hLow, double hHigh, double d, double k) {
    return mutualImpedance(elementTerms(hLow, k), elementTerms(hHigh, k), d, k);
}

int packedIndex(int i, int j, int n) {
    return (i - 1) * n - (i * i - i) / 2 + j;
}

}  // namespace quelmar
