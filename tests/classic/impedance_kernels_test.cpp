#include "classic/impedance_kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

namespace quelmar {
namespace {

constexpr double kWaveNumber = 299.7925 * 6.283185308 / 299.7925;  // 1 m wavelength

// Reference values of Ci and Si to 12 digits and more.
struct CosSinCase {
    double x;
    double ci;
    double si;
};

constexpr CosSinCase kCosSinCases[] = {
    {0.001, -6.33053986408059, 0.000999999944444446},
    {0.1, -1.72786838665730, 0.0999444611082770},
    {0.5, -0.177784078806613, 0.493107418043067},
    {1, 0.337403922900968, 0.946083070367183},
    {2, 0.422980828774865, 1.60541297680269},
    {5, -0.190029749656644, 1.54993124494467},
    {7.5, 0.115633203237934, 1.51068153094339},
    {9.99, -0.0446142337570326, 1.65888768032636},
    {10, -0.0454564330044554, 1.65834759421887},
    {10.01, -0.0462923530324122, 1.65779966146961},
    {12, -0.0497800068841137, 1.50497124152637},
    {15, 0.0462786776743604, 1.61819444370837},
    {20, 0.0444198208453533, 1.54824170104344},
    {30, -0.0330324172820711, 1.56675654003035},
    {50, -0.00562838632411631, 1.55161707248594},
    {100, -0.00514882514261049, 1.56222546688906},
};

TEST(CosSinIntegrals, MatchReferenceValuesInBothPrecisions) {
    for (const auto& c : kCosSinCases) {
        SCOPED_TRACE(c.x);
        const CosSinDouble wide = cosSinIntegrals(c.x);
        EXPECT_NEAR(wide.ci, c.ci, 1e-9);
        EXPECT_NEAR(wide.si, c.si, 1e-9);
        // The single-precision series loses about five digits near 10 to cancellation.
        const CosSinSingle narrow = cosSinIntegrals(static_cast<float>(c.x));
        EXPECT_NEAR(narrow.ci, c.ci, 2e-5);
        EXPECT_NEAR(narrow.si, c.si, 2e-5);
    }
}

TEST(CosSinIntegrals, AreContinuousWhereTheMethodChangesAtTen) {
    const CosSinDouble below = cosSinIntegrals(std::nextafter(10.0, 0.0));
    const CosSinDouble at = cosSinIntegrals(10.0);
    EXPECT_NEAR(below.ci, at.ci, 1e-10);
    EXPECT_NEAR(below.si, at.si, 1e-10);

    const CosSinSingle belowSingle = cosSinIntegrals(std::nextafter(10.0f, 0.0f));
    const CosSinSingle atSingle = cosSinIntegrals(10.0f);
    EXPECT_NEAR(belowSingle.ci, atSingle.ci, 2e-5);
    EXPECT_NEAR(belowSingle.si, atSingle.si, 2e-5);
}

// Kernel values at 299.7925 MHz, to the hundredth of an ohm.
struct KernelCase {
    const char* name;
    bool self;        // self-impedance (h, a) or mutual impedance (hLow, hHigh, d)
    double first;     // h or hLow
    double second;    // a or hHigh
    double distance;  // d (mutual only)
    double r;
    double x;
};

constexpr KernelCase kKernelCases[] = {
    {"half-wave, radius 0.00001", true, 0.25, 0.00001, 0, 73.13, 42.54},
    {"half-wave, radius 0.0025", true, 0.25, 0.0025, 0, 73.13, 41.60},
    {"two half-wave at 0.1", false, 0.25, 0.25, 0.1, 67.52, 7.51},
    {"two half-wave at 0.2", false, 0.25, 0.25, 0.2, 51.54, -18.83},
    {"two half-wave at 0.5", false, 0.25, 0.25, 0.5, -12.57, -29.99},
    {"longer lower element", false, 0.25, 0.24, 0.2, 48.60, -17.95},
    {"longer higher element", false, 0.24, 0.25, 0.2, 48.58, -18.16},
};

ImpedanceDouble doubleKernel(const KernelCase& c) {
    if (c.self) {
        const double kh = kWaveNumber * c.first;
        return selfImpedance(std::sin(kh), std::cos(kh), c.first, c.second, kWaveNumber);
    }
    return mutualImpedance(c.first, c.second, c.distance, kWaveNumber);
}

ImpedanceSingle singleKernel(const KernelCase& c) {
    const auto first = static_cast<float>(c.first);
    const auto second = static_cast<float>(c.second);
    if (c.self) {
        const double kh = kWaveNumber * first;
        return selfImpedance(static_cast<float>(std::sin(kh)), static_cast<float>(std::cos(kh)),
                             first, second, kWaveNumber);
    }
    return mutualImpedance(first, second, static_cast<float>(c.distance), kWaveNumber);
}

TEST(ImpedanceKernels, GiveTheKnownValues) {
    for (const auto& c : kKernelCases) {
        SCOPED_TRACE(c.name);
        const ImpedanceDouble wide = doubleKernel(c);
        EXPECT_NEAR(wide.r, c.r, 0.005);
        EXPECT_NEAR(wide.x, c.x, 0.005);
        const ImpedanceSingle narrow = singleKernel(c);
        EXPECT_NEAR(narrow.r, wide.r, 0.01);
        EXPECT_NEAR(narrow.x, wide.x, 0.01);
    }
}

TEST(ImpedanceKernels, SelfImpedanceStaysFiniteForVeryThinAndLongElements) {
    // A very thin wire takes the series form of the distance; elements of one to two
    // wavelengths take the cosine and sine integrals beyond 10.
    for (double h : {0.25, 0.6, 0.75, 0.9}) {
        for (double a : {1e-7, 1e-4, 0.01}) {
            SCOPED_TRACE(::testing::Message() << "h " << h << " a " << a);
            const double kh = kWaveNumber * h;
            const ImpedanceDouble z = selfImpedance(std::sin(kh), std::cos(kh), h, a, kWaveNumber);
            EXPECT_TRUE(std::isfinite(z.r) && std::isfinite(z.x));
            EXPECT_GT(z.r, 0);  // a lossless element radiates: its resistance is positive
        }
    }
}

// Every entry of the filled matrix is the kernel's own value for that pair, bit for bit, in
// both precisions: elements of mixed lengths (one beyond a wavelength), radii (one very thin)
// and spacings.
template <typename Table, typename Real>
void expectFillMatchesKernels() {
    constexpr int n = 24;
    Table table;
    for (int i = 1; i <= n; ++i) {
        const Real h = i == 7 ? Real(0.6) : Real(0.26) - Real(0.003) * Real(i % 5);
        const Real a = i == 3 ? Real(1e-6) : Real(0.001) * Real(1 + i % 4);
        const Real position = Real(0.17) * Real(i) + Real(0.011) * Real(i * i % 7);
        setElement(table, i, h, a, position, kWaveNumber);
    }
    std::array<double, 301> re{};
    std::array<double, 301> im{};
    fillImpedanceMatrix(table, n, kWaveNumber, re.data(), im.data());
    for (int i = 1; i <= n; ++i) {
        for (int j = i; j <= n; ++j) {
            const auto z =
                i == j ? selfImpedance(table.sinKh[i], table.cosKh[i], table.h[i], table.radius[i],
                                       kWaveNumber)
                       : mutualImpedance(table.h[i], table.h[j],
                                         Real(table.position[j] - table.position[i]), kWaveNumber);
            const int slot = packedIndex(i, j, n);
            ASSERT_EQ(re[slot], z.r) << i << "," << j;
            ASSERT_EQ(im[slot], z.x) << i << "," << j;
        }
    }
}

TEST(ImpedanceKernels, FillGivesEachKernelsValueBitForBit) {
    expectFillMatchesKernels<ElementTableSingle, float>();
    expectFillMatchesKernels<ElementTableDouble, double>();
}

TEST(PackedIndex, NumbersTheUpperTriangleRowByRow) {
    EXPECT_EQ(packedIndex(1, 1, 3), 1);
    EXPECT_EQ(packedIndex(1, 3, 3), 3);
    EXPECT_EQ(packedIndex(2, 2, 3), 4);
    EXPECT_EQ(packedIndex(3, 3, 3), 6);
    EXPECT_EQ(packedIndex(24, 24, 24), 300);
    for (int n = 1; n <= 24; ++n) {
        std::set<int> slots;
        for (int i = 1; i <= n; ++i) {
            for (int j = i; j <= n; ++j)
                slots.insert(packedIndex(i, j, n));
        }
        ASSERT_EQ(static_cast<int>(slots.size()), n * (n + 1) / 2) << "n " << n;
        EXPECT_EQ(*slots.begin(), 1);
        EXPECT_EQ(*slots.rbegin(), n * (n + 1) / 2);
    }
}

}  // namespace
}  // namespace quelmar
