#include "analysis/impedance_math.h"

#include <cmath>
#include <limits>

namespace quelmar {

namespace {

double square(double x) {
    return x * x;
}

}  // namespace

std::optional<float> singleQuotient(double numerator, double denominator) {
    if (denominator == 0) return std::nullopt;
    const double value = numerator / denominator;
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

ReflectionParts reflectionParts(double r, double x, double z0) {
    const double x2 = x * x;
    return {(r - z0) * (r - z0) + x2, (r + z0) * (r + z0) + x2};
}

std::optional<float> complexDivReal(float p, float q, float r, float s) {
    return singleQuotient(static_cast<double>(p) * r + static_cast<double>(q) * s,
                          square(r) + square(s));
}

std::optional<float> complexDivImag(float p, float q, float r, float s) {
    return singleQuotient(static_cast<double>(q) * r - static_cast<double>(p) * s,
                          square(r) + square(s));
}

}  // namespace quelmar
