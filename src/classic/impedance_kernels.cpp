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
template <typename T>
using ElementTableOf =
    std::conditional_t<std::is_same_v<T, float>, ElementTableSingle, ElementTableDouble>;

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

// The integer part of y towards minus infinity, for y within the range of int.
int floorToInt(double y) {
    const int truncated = static_cast<int>(y);
    return truncated > y ? truncated - 1 : truncated;
}

// Ci and Si of each of the count arguments x[b] into integrals[b], count at most kMaxElements.
// Below 10 by their power series in Horner form, which is accurate in double to about 1e-13
// there (its terms grow too large beyond); from 10 on by the continued fraction. The series of
// the different arguments run side by side, each through exactly the steps it would run alone.
template <typename T>
void cosSinSideBySide(const T* x, int count, CosSinOf<T>* integrals) {
    // The arguments in falling order of their term counts (0 for the continued fraction), so
    // that the series that have begun at any step are the first ones.
    int termCount[kMaxElements];
    int order[kMaxElements];
    for (int b = 0; b < count; ++b) {
        termCount[b] = x[b] < kSeriesLimit ? floorToInt(1.5 * x[b] + 5) : 0;
        int place = b;
        for (; place > 0 && termCount[order[place - 1]] < termCount[b]; --place)
            order[place] = order[place - 1];
        order[place] = b;
    }
    T sortedX[kMaxElements];
    T p[kMaxElements];
    T q[kMaxElements];
    for (int s = 0; s < count; ++s) {
        sortedX[s] = x[order[s]];
        p[s] = 1;
        q[s] = 1;
    }
    int begun = 0;
    for (int n = count > 0 ? termCount[order[0]] : 0; n >= 1; --n) {
        while (begun < count && termCount[order[begun]] >= n)
            ++begun;
        const double pDivisor = static_cast<double>(n + 1) * (n + 1) * (4 * n + 2);
        const double qDivisor = static_cast<double>(n) * (2 * n + 1) * (2 * n + 1);
        for (int s = 0; s < begun; ++s) {
            const T xs = sortedX[s];
            p[s] = static_cast<T>(1 - xs * xs * static_cast<T>(n) * p[s] / pDivisor);
            q[s] = static_cast<T>(1 - xs * xs * (n - 0.5) * q[s] / qDivisor);
        }
    }
    for (int s = 0; s < count; ++s) {
        const T xs = sortedX[s];
        CosSinOf<T>& result = integrals[order[s]];
        if (xs < kSeriesLimit) {
            result.ci = static_cast<T>(logOf<T>(xs) + kEulerGamma - xs * (xs * p[s]) / 4);
            result.si = xs * q[s];
        } else {
            const CosSinDouble wide = cosSinContinuedFraction(xs);
            result = {static_cast<T>(wide.ci), static_cast<T>(wide.si)};
        }
    }
}

template <typename T>
CosSinOf<T> cosSinImpl(T x) {
    CosSinOf<T> integrals;
    cosSinSideBySide(&x, 1, &integrals);
    return integrals;
}

// The self-impedances of count elements (count at most kMaxElements), element b of half-length
// h[b] and radius a[b], with sinKh[b] and cosKh[b] its sin(k h) and cos(k h), into z[b].
//
// For each element the sum runs over the five points z_m = m h, m = -2..2, each seen from the
// directions t = -1 and t = +1. The term of point m from direction t depends on t m only: the
// pair (m, t) and the pair (-m, -t) give the same term bit for bit. So the five distinct terms,
// numbered by u = t m + 2, are evaluated once each (from the pair that comes first in the order
// of summation), for all elements together, and each element's sum is taken over all ten in
// full order.
template <typename T>
void selfImpedances(const T* sinKh, const T* cosKh, const T* h, const T* a, int count, double k,
                    ImpedanceOf<T>* z) {
    constexpr int kPointOf[5] = {-2, -1, 0, -1, -2};
    constexpr int kDirectionOf[5] = {1, 1, -1, -1, -1};
    T termR[5][kMaxElements];
    T termX[5][kMaxElements];
    for (int u = 0; u < 5; ++u) {
        const int m = kPointOf[u];
        const int t = kDirectionOf[u];
        T argument[kMaxElements];
        double g[kMaxElements];
        for (int b = 0; b < count; ++b) {
            const T zm = static_cast<T>(m) * h[b];
            T v = sqrtOf<T>(a[b] * a[b] + zm * zm) - static_cast<T>(t) * zm;
            if (a[b] / 10 > v) {
                // A thin wire seen from far along its own axis: the difference above loses its
                // digits, so the first terms of its expansion stand in for it.
                const T absZ = std::abs(zm);
                v = a[b] * a[b] / (2 * absZ) - a[b] * a[b] * a[b] * a[b] / (8 * absZ * absZ * absZ);
            }
            argument[b] = static_cast<T>(k * v);
            g[b] = static_cast<T>(t * k * zm);  // rounded to T, then taken in double
        }
        CosSinOf<T> integrals[kMaxElements];
        cosSinSideBySide(argument, count, integrals);
        T sinG[kMaxElements];
        T cosG[kMaxElements];
        sinCosOf(g, count, sinG, cosG);
        for (int b = 0; b < count; ++b) {
            const T c = cosKh[b];
            const T weights[5] = {1, -4 * c, 4 * c * c + 2, -4 * c, 1};  // points m = -2 .. 2
            const T w = weights[m + 2];
            termR[u][b] = w * (cosG[b] * integrals[b].ci - sinG[b] * integrals[b].si);
            termX[u][b] = w * (sinG[b] * integrals[b].ci + cosG[b] * integrals[b].si);
        }
    }
    for (int b = 0; b < count; ++b) {
        T r = 0;
        T x = 0;
        for (int m = -2; m <= 2; ++m) {
            for (int t = -1; t <= 1; t += 2) {
                r = r + termR[t * m + 2][b];
                x = x - termX[t * m + 2][b];
            }
        }
        z[b] = {15 * r / (sinKh[b] * sinKh[b]), 15 * x / (sinKh[b] * sinKh[b])};
    }
}

// The mutual impedances of element i of the table with each element j = i+1..n after it, by
// the three-point Simpson rule along the lower element i (half-length r) of the field of the
// higher element j (half-length q) at distance d. Z_ij goes to outR[j - i - 1] and
// outX[j - i - 1]. The arithmetic is done in three passes over the row: the four distances of
// every pair, then the sines and cosines of k times them, then the sums.
template <typename T>
void mutualImpedanceRow(const ElementTableOf<T>& table, int i, int n, double k, T* outR, T* outX) {
    const int count = n - i;
    if (count < 1) return;
    const T r = table.h[i];
    const T gr = table.sinKh[i];
    const T u = table.sinHalfKh[i];
    T d[kMaxElements];
    T r1[kMaxElements];
    T r2[kMaxElements];
    T r0[kMaxElements];
    T rm[kMaxElements];
    for (int c = 0; c < count; ++c) {
        const int j = i + 1 + c;
        const T q = table.h[j];
        d[c] = table.position[j] - table.position[i];
        r1[c] = sqrtOf<T>(d[c] * d[c] + (q - r / 2) * (q - r / 2));
        r2[c] = sqrtOf<T>(d[c] * d[c] + (r / 2 + q) * (r / 2 + q));
        r0[c] = sqrtOf<T>(d[c] * d[c] + (r / 2) * (r / 2));
        rm[c] = sqrtOf<T>(d[c] * d[c] + q * q);
    }
    // k times the distance, then k times r1, r2, r0 and rm, each for every pair in turn.
    double arguments[5 * kMaxElements];
    for (int c = 0; c < count; ++c) {
        arguments[c] = k * d[c];
        arguments[count + c] = k * r1[c];
        arguments[2 * count + c] = k * r2[c];
        arguments[3 * count + c] = k * r0[c];
        arguments[4 * count + c] = k * rm[c];
    }
    T sines[5 * kMaxElements];
    T cosines[5 * kMaxElements];
    sinCosOf(arguments, 5 * count, sines, cosines);
    const T* sinD = sines;
    const T* cosD = cosines;
    const T* sin1 = sines + count;
    const T* cos1 = cosines + count;
    const T* sin2 = sines + 2 * count;
    const T* cos2 = cosines + 2 * count;
    const T* sin0 = sines + 3 * count;
    const T* cos0 = cosines + 3 * count;
    const T* sinM = sines + 4 * count;
    const T* cosM = cosines + 4 * count;
    for (int c = 0; c < count; ++c) {
        const int j = i + 1 + c;
        const T f = 2 * table.cosKh[j];
        const T gq = table.sinKh[j];
        outR[c] = -10 * r *
                  (gr * (f * sinD[c] / d[c] - 2 * sinM[c] / rm[c]) +
                   4 * u * (-sin1[c] / r1[c] + f * sin0[c] / r0[c] - sin2[c] / r2[c])) /
                  (gr * gq);
        outX[c] = 10 * r *
                  (gr * (2 * cosM[c] / rm[c] - f * cosD[c] / d[c]) +
                   4 * u * (cos1[c] / r1[c] - f * cos0[c] / r0[c] + cos2[c] / r2[c])) /
                  (gr * gq);
    }
}

template <typename T>
void setElementImpl(ElementTableOf<T>& table, int i, T h, T a, T position, double k) {
    table.h[i] = h;
    table.radius[i] = a;
    table.position[i] = position;
    table.sinKh[i] = sinOf<T>(k * h);
    table.cosKh[i] = cosOf<T>(k * h);
    table.sinHalfKh[i] = sinOf<T>(k * h / 2);
}

template <typename T>
void fillImpedanceMatrixImpl(const ElementTableOf<T>& table, int n, double k, double* zRe,
                             double* zIm) {
    ImpedanceOf<T> self[kMaxElements];
    selfImpedances(&table.sinKh[1], &table.cosKh[1], &table.h[1], &table.radius[1], n, k, self);
    for (int i = 1; i <= n; ++i) {
        const int slot = packedIndex(i, i, n);
        zRe[slot] = self[i - 1].r;
        zIm[slot] = self[i - 1].x;
    }
    for (int i = 1; i < n; ++i) {
        T rowR[kMaxElements];
        T rowX[kMaxElements];
        mutualImpedanceRow(table, i, n, k, rowR, rowX);
        const int first = packedIndex(i, i + 1, n);  // the row's slots follow one another
        for (int c = 0; c < n - i; ++c) {
            zRe[first + c] = rowR[c];
            zIm[first + c] = rowX[c];
        }
    }
}

template <typename T>
ImpedanceOf<T> selfImpedanceImpl(T sinKh, T cosKh, T h, T a, double k) {
    ImpedanceOf<T> z;
    selfImpedances(&sinKh, &cosKh, &h, &a, 1, k, &z);
    return z;
}

template <typename T>
ImpedanceOf<T> mutualImpedanceImpl(T hLow, T hHigh, T d, double k) {
    // Two elements with the lower at position 0: the distance d - 0 is d itself.
    ElementTableOf<T> table;
    setElementImpl<T>(table, 1, hLow, 0, 0, k);
    setElementImpl<T>(table, 2, hHigh, 0, d, k);
    ImpedanceOf<T> z;
    mutualImpedanceRow(table, 1, 2, k, &z.r, &z.x);
    return z;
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

void setElement(ElementTableSingle& table, int i, float h, float a, float position, double k) {
    setElementImpl(table, i, h, a, position, k);
}
void setElement(ElementTableDouble& table, int i, double h, double a, double position, double k) {
    setElementImpl(table, i, h, a, position, k);
}

void fillImpedanceMatrix(const ElementTableSingle& table, int n, double k, double* zRe,
                         double* zIm) {
    fillImpedanceMatrixImpl<float>(table, n, k, zRe, zIm);
}
void fillImpedanceMatrix(const ElementTableDouble& table, int n, double k, double* zRe,
                         double* zIm) {
    fillImpedanceMatrixImpl<double>(table, n, k, zRe, zIm);
}

}  // namespace quelmar
