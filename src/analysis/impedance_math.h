// Impedance arithmetic in single precision, as the match calculators and the matched impedance
// of a sweep take it.
#pragma once

#include <optional>

namespace quelmar {

// numerator / denominator rounded to single precision; nothing when the denominator is 0 or the
// quotient does not fit single precision.
std::optional<float> singleQuotient(double numerator, double denominator);

// The squared magnitude of the reflection coefficient of a load r + jx on a line of z0 ohms, as
// its two parts, each worked in double: (r - z0)^2 + x^2 over (r + z0)^2 + x^2. Each caller takes
// the quotient and its root in the precision, and with the checks, its figures are made with.
struct ReflectionParts {
    double numerator = 0;
    double denominator = 0;
};
ReflectionParts reflectionParts(double r, double x, double z0);

// Real and imaginary parts of (p + jq) / (r + js) in single precision; nothing when r + js is 0
// or the part does not fit single precision.
std::optional<float> complexDivReal(float p, float q, float r, float s);

std::optional<float> complexDivImag(float p, float q, float r, float s);

}  // namespace quelmar
