#include "classic/rounded_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace quelmar::rounded {

namespace {

// A single-precision sine or cosine needs only the first 24 bits of the double one. They are
// found here from a short double-precision calculation whose error is known to be below
// kSettledMargin times the result; when every number within that margin of it rounds to the
// same single-precision number, that number is the rounding of the library's double result
// too (which lies within the margin, and rounding never reverses order). Otherwise, and for
// arguments the short calculation does not cover, the library decides. The result is always
// the library's double rounded to single; only the work differs.
//
// The short calculation: j = the integer nearest to x / (pi/2), r = x - j pi/2 with pi/2 in
// two parts (the first with 33 bits, so that j times it is exact and the first subtraction is
// exact as well), then sin r and cos r by their Taylor series to r^15 and r^16 on
// |r| <= pi/4, and the quadrant j mod 4. For |x| <= kReducedRange (so |j| <= 652) and
// |r| >= kSmallestReduced its relative error is below 2^-50: rounding r costs 2^-53; rounding
// j times the second part of pi/2 and the part of pi/2 left out cost less than 2^-76, which is
// less than 2^-56 of r; the terms of the series left out cost less than 2^-53; evaluating the
// series costs about 3 units of 2^-53. The library's own error is below one unit in the last
// place, 2^-52 of the result, so kSettledMargin is more than ten times what is needed.
constexpr double kReducedRange = 1024;
constexpr double kSmallestReduced = 0x1p-20;
constexpr double kSettledMargin = 0x1p-46;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kHalfPiHigh = 0x1.921fb544p+0;
constexpr double kHalfPiLow = 0x1.0b4611a626331p-34;
constexpr double kRoundingShift = 0x1.8p52;  // adding and taking it away rounds to an integer

constexpr double factorial(int n) {
    double product = 1;
    for (int i = 2; i <= n; ++i)
        product *= i;
    return product;
}

// The Taylor coefficients (-1)^m / (2m + 1)! of sine and (-1)^m / (2m)! of cosine; the
// factorials up to 16! are exact in double, so each coefficient is correctly rounded.
constexpr std::array<double, 8> kSineTaylor = [] {
    std::array<double, 8> coefficients{};
    for (int m = 0; m < 8; ++m)
        coefficients[m] = (m % 2 == 0 ? 1 : -1) / factorial(2 * m + 1);
    return coefficients;
}();
constexpr std::array<double, 9> kCosineTaylor = [] {
    std::array<double, 9> coefficients{};
    for (int m = 0; m < 9; ++m)
        coefficients[m] = (m % 2 == 0 ? 1 : -1) / factorial(2 * m);
    return coefficients;
}();

// c[first] + r2 (c[first + 1] + r2 (... + r2 c[n - 1])), written out whole at compile time.
template <size_t first, size_t n>
double horner(double r2, const std::array<double, n>& c) {
    if constexpr (first + 1 == n) {
        return c[first];
    } else {
        return c[first] + r2 * horner<first + 1>(r2, c);
    }
}

// Whether every number within kSettledMargin of value rounds to the same single-precision
// number, rounded.
bool settles(double value, float rounded) {
    const double margin = std::abs(value) * kSettledMargin;
    const bool lowSame = static_cast<float>(value - margin) == rounded;
    const bool highSame = static_cast<float>(value + margin) == rounded;
    return lowSame & highSame;  // both evaluated, for want of a branch
}

}  // namespace

void sinCosOf(const double* x, int count, float* sines, float* cosines) {
    // Below this many arguments setting up the short calculation costs more than it saves.
    constexpr int kFewest = 4;
    if (count < kFewest) {
        for (int i = 0; i < count; ++i) {
            const double argument = x[i];
            sines[i] = sinOf<float>(argument);
            cosines[i] = cosOf<float>(argument);
        }
        return;
    }
    constexpr int kBatch = 64;
    // Flags as wide as a double, so that a vector register holds as many of both.
    std::int64_t settled[kBatch];
    for (int start = 0; start < count; start += kBatch) {
        const int end = std::min(count, start + kBatch);
        // Arguments beyond the short calculation (NaN too) go to the library; 0 stands in for
        // them in the short calculation, so that every number there stays small.
        double argument[kBatch];
        for (int i = start; i < end; ++i) {
            const double given = x[i];
            argument[i - start] = std::abs(given) <= kReducedRange ? given : 0;
        }
        // The short calculation, without branches so that it runs on whole vector registers.
        for (int i = start; i < end; ++i) {
            const double a = argument[i - start];
            const double j = (a * kTwoOverPi + kRoundingShift) - kRoundingShift;
            const double r = (a - j * kHalfPiHigh) - j * kHalfPiLow;
            const double r2 = r * r;
            const double sinR = r + r * r2 * horner<1>(r2, kSineTaylor);
            const double cosR = horner<0>(r2, kCosineTaylor);
            // The quadrant j mod 4 as 0 to 3 (j - 1.5 over 4 is never halfway between two
            // integers, so rounding it gives the floor of j / 4), whether it is odd, and the
            // signs of the sine and the cosine in it. All of it is exact, and so is choosing
            // between sin r and cos r by multiplying them by 1 and 0 (neither is 0 wherever the
            // result is kept).
            const double quadrant = j - 4 * (((j - 1.5) / 4 + kRoundingShift) - kRoundingShift);
            const double upperHalf = ((quadrant - 0.5) / 2 + kRoundingShift) - kRoundingShift;
            const double odd = quadrant - 2 * upperHalf;
            const double even = 1 - odd;
            const double sinSign = 1 - 2 * upperHalf;
            const double cosSign = sinSign * (even - odd);
            const double sinX = sinSign * (odd * cosR + even * sinR);
            const double cosX = cosSign * (odd * sinR + even * cosR);
            sines[i] = static_cast<float>(sinX);
            cosines[i] = static_cast<float>(cosX);
            const bool covered = std::abs(x[i]) <= kReducedRange;
            const bool reducedFar = std::abs(r) >= kSmallestReduced;
            const bool sinSettles = settles(sinX, sines[i]);
            const bool cosSettles = settles(cosX, cosines[i]);
            settled[i - start] = covered & reducedFar & sinSettles & cosSettles;
        }
        for (int i = start; i < end; ++i) {
            if (settled[i - start]) continue;
            const double argument = x[i];
            sines[i] = sinOf<float>(argument);
            cosines[i] = cosOf<float>(argument);
        }
    }
}

void sinCosOf(const double* x, int count, double* sines, double* cosines) {
    for (int i = 0; i < count; ++i) {
        const double argument = x[i];
        sines[i] = std::sin(argument);
        cosines[i] = std::cos(argument);
    }
}

}  // namespace quelmar::rounded
