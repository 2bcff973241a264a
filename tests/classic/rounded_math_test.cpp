#include "classic/rounded_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace quelmar::rounded {
namespace {

// Runs the batch over the arguments and checks each result against the library's double
// rounded to single, bit for bit.
void expectSameAsRoundedLibrary(const std::vector<double>& x) {
    std::vector<float> sines(x.size());
    std::vector<float> cosines(x.size());
    sinCosOf(x.data(), static_cast<int>(x.size()), sines.data(), cosines.data());
    int mismatches = 0;
    for (size_t i = 0; i < x.size() && mismatches < 10; ++i) {
        const float sine = static_cast<float>(std::sin(x[i]));
        const float cosine = static_cast<float>(std::cos(x[i]));
        const bool same =
            std::bit_cast<std::uint32_t>(sines[i]) == std::bit_cast<std::uint32_t>(sine) &&
            std::bit_cast<std::uint32_t>(cosines[i]) == std::bit_cast<std::uint32_t>(cosine);
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << std::hexfloat << "x = " << x[i] << ": " << sines[i] << ", "
                          << cosines[i] << " instead of " << sine << ", " << cosine;
        }
    }
}

TEST(SinCosOf, SingleResultsAreTheLibrarysDoubleRounded) {
    std::mt19937_64 random(20240611);
    std::vector<double> x = {0.0,
                             -0.0,
                             1e-300,
                             std::numeric_limits<double>::denorm_min(),
                             1024,
                             std::nextafter(1024.0, 2048.0),
                             -1024,
                             1e300,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    // Near every multiple of pi/4 up to the end of the short calculation and a little beyond,
    // where the reduced argument is nearly 0 or the quadrant changes.
    for (int m = -8; m <= 1400; ++m) {
        const double multiple = m * std::numbers::pi / 4;
        for (double step : {0.0, 1e-15, -1e-15, 1e-9, -1e-9, 1e-6, -1e-6})
            x.push_back(multiple + step);
    }
    // Across the arguments the model meets (k times a distance: up to a few hundred) and
    // beyond, on a linear and on a logarithmic scale.
    std::uniform_real_distribution<double> linear(-100, 1100);
    std::uniform_real_distribution<double> exponent(-12, 12);
    for (int i = 0; i < 200000; ++i) {
        x.push_back(linear(random));
        x.push_back(std::pow(10.0, exponent(random)));
    }
    // The hard cases: arguments whose sine or cosine lies within a few units of double
    // precision of the point halfway between two single-precision numbers.
    std::uniform_real_distribution<float> unit(0.001f, 0.999f);
    for (int i = 0; i < 50000; ++i) {
        const float below = unit(random);
        const double halfway = (double{below} + std::nextafter(below, 1.0f)) / 2;
        x.push_back(std::asin(halfway));
        x.push_back(std::acos(halfway));
        x.push_back(std::asin(halfway) + 2 * std::numbers::pi * (i % 100));
    }
    expectSameAsRoundedLibrary(x);
}

TEST(SinCosOf, DoubleResultsAreTheLibrarys) {
    const std::vector<double> x = {0, 0.5, 1.5707963267948966, 3, 100, -7.25, 1e10};
    std::vector<double> sines(x.size());
    std::vector<double> cosines(x.size());
    sinCosOf(x.data(), static_cast<int>(x.size()), sines.data(), cosines.data());
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(sines[i], std::sin(x[i])) << x[i];
        EXPECT_EQ(cosines[i], std::cos(x[i])) << x[i];
    }
}

}  // namespace
}  // namespace quelmar::rounded
