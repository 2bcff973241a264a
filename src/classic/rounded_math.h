// The Classic model's functions of one value in the precision T of a calculation: taken in
// double and rounded to T, so that with T = float every result is single precision.
#pragma once

#include <cmath>

namespace quelmar::rounded {

template <typename T>
T sinOf(double x) {
    return static_cast<T>(std::sin(x));
}
template <typename T>
T cosOf(double x) {
    return static_cast<T>(std::cos(x));
}
template <typename T>
T sqrtOf(double x) {
    return static_cast<T>(std::sqrt(x));
}
template <typename T>
T logOf(double x) {
    return static_cast<T>(std::log(x));
}

// sinOf<T>(x[i]) into sines[i] and cosOf<T>(x[i]) into cosines[i], for i < count: the same
// numbers, bit for bit, found faster for many arguments at once.
void sinCosOf(const double* x, int count, float* sines, float* cosines);
void sinCosOf(const double* x, int count, double* sines, double* cosines);

}  // namespace quelmar::rounded
