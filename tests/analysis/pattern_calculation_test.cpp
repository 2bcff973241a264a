// The Classic pattern against an independent sum of the element fields, and the pattern commands
// over the Session.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "analysis/classic_pattern.h"
#include "commands/pattern_calculation.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"

namespace quelmar {
namespace {

using testing::TestSession;
using testing::threeElementCheck;

struct Expected {
    std::array<double, kPatternDirections> e{};
    std::array<double, kPatternDirections> h{};
};

// The far field of each element, a centre-fed thin wire of half-length h carrying current I:
// in its own plane (cos(k h sin t) - cos(k h)) / cos t, across it 1 - cos(k h); each arriving
// with the phase k d cos t of its place d on the boom. Levels in dB relative to the forward one,
// plus 60, floored at 0; the exact angle t and the limit 0 at 90 degrees.
Expected summedElementFields(const DesignRecord& d, const ClassicSolution& s) {
    const double k = s.waveNumber;
    auto fields = [&](double t) {
        std::complex<double> e, h;
        for (int i = 1; i <= d.elementCount; ++i) {
            const double kh = k * d.elementLength[i] / 2;
            const std::complex<double> current(s.currentRe[i], s.currentIm[i]);
            const std::complex<double> arriving =
                current * std::polar(1.0, k * d.elementSpacing[i] * std::cos(t));
            const double inPlane = std::abs(std::cos(t)) < 1e-12
                                       ? 0.0
                                       : (std::cos(kh * std::sin(t)) - std::cos(kh)) / std::cos(t);
            e += inPlane * arriving;
            h += (1 - std::cos(kh)) * arriving;
        }
        return std::pair{std::norm(e), std::norm(h)};
    };
    const double forward = fields(0).first;
    Expected expected;
    for (int j = 0; j < kPatternDirections; ++j) {
        auto [e, h] = fields(j * std::numbers::pi / 240);
        expected.e[j] = std::max(0.0, 10 * std::log10(e / forward) + 60);
        expected.h[j] = std::max(0.0, 10 * std::log10(h / forward) + 60);
    }
    return expected;
}

// Twice the first angle at which the level is 3 dB down.
double beamwidth(const std::array<double, kPatternDirections>& levels) {
    for (int j = 0; j < kPatternDirections; ++j) {
        if (levels[j] <= 57) return 2 * j * std::numbers::pi / 240;
    }
    return 0;
}

TEST(ClassicPattern, IsTheSumOfTheElementFields) {
    for (auto precision : {Precision::Single, Precision::Double}) {
        const DesignRecord design = threeElementCheck();
        const ClassicSolution solution = solveClassic(design, precision);
        ASSERT_FALSE(solution.refusal);
        const auto pattern = classicPatternOf(design, solution);
        ASSERT_TRUE(pattern);
        const Expected expected = summedElementFields(design, solution);
        // Within 0.01 dB down to 40 dB below forward; deeper, where single precision cancels
        // more of the field, within 0.05 dB.
        auto tolerance = [](double level) { return level > 20 ? 0.01 : 0.05; };
        for (int j = 0; j < kPatternDirections; ++j) {
            SCOPED_TRACE(j);
            EXPECT_NEAR(pattern->e[j], expected.e[j], tolerance(expected.e[j]));
            EXPECT_NEAR(pattern->h[j], expected.h[j], tolerance(expected.h[j]));
        }
        EXPECT_NEAR(pattern->e[0], 60, 1e-4);
        EXPECT_NEAR(pattern->beamwidthE, beamwidth(expected.e), 1e-5);
        EXPECT_NEAR(pattern->beamwidthH, beamwidth(expected.h), 1e-5);
        EXPECT_LT(pattern->beamwidthE, pattern->beamwidthH);  // a Yagi is narrower in its E-plane
        EXPECT_GT(pattern->beamwidthE, 0);
        for (int j = kPatternDirections; j < kPatternSlots; ++j) {
            EXPECT_EQ(pattern->e[j], 0);
            EXPECT_EQ(pattern->h[j], 0);
        }
    }
}

TEST(ClassicPattern, NoPatternWithoutForwardField) {
    const DesignRecord design = threeElementCheck();
    const std::array<float, kElementSlots> none{};
    EXPECT_FALSE(classicPatternOf(design, 6.283185308, none, none));
    DesignRecord single = design;
    single.elementCount = 1;
    const ClassicSolution solution = solveClassic(design, Precision::Single);
    EXPECT_FALSE(
        classicPatternOf(single, solution.waveNumber, solution.currentRe, solution.currentIm));
}

TEST(ComputeClassicPattern, FillsTheSessionFromTheSolvedDesign) {
    TestSession t;
    t.session.design = threeElementCheck();
    t.session.options.classicPrecision = 1;
    ASSERT_TRUE(computePattern(t.session, ModelKind::Classic));
    EXPECT_TRUE(t.ui.messages.empty());
    const auto expected =
        classicPatternOf(t.session.design, solveClassic(t.session.design, Precision::Double));
    const PatternState& p = t.session.patterns;
    EXPECT_EQ(p.of(ModelKind::Classic).e, expected->e);
    EXPECT_EQ(p.of(ModelKind::Classic).h, expected->h);
    EXPECT_EQ(p.of(ModelKind::Classic).beamwidthE, expected->beamwidthE);
    EXPECT_EQ(p.of(ModelKind::Classic).beamwidthH, expected->beamwidthH);
    EXPECT_EQ(t.session.design.lastModelName, "Classic");
    EXPECT_NEAR(t.session.design.gainDb, 7.80, 0.005);
}

TEST(ComputeClassicPattern, RefusedDesignDrawsNoStalePattern) {
    struct Case {
        const char* what;
        void (*spoil)(DesignRecord&);
        const char* message;
    };
    const Case cases[] = {
        {"too few elements", [](DesignRecord& d) { d.elementCount = 1; }, "Insufficient Data"},
        {"spacings out of order", [](DesignRecord& d) { d.elementSpacing[3] = 0.2f; }, nullptr},
        {"an element of no length", [](DesignRecord& d) { d.elementLength[3] = 0; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSession t;
        t.session.design = threeElementCheck();
        ASSERT_TRUE(
            computePattern(t.session, ModelKind::Classic));  // currents of a good design are left
        const PatternState before = t.session.patterns;
        c.spoil(t.session.design);
        EXPECT_FALSE(computePattern(t.session, ModelKind::Classic));
        ASSERT_EQ(t.ui.messages.size(), 1u);
        if (c.message) {
            EXPECT_EQ(t.ui.messages[0].text, c.message);
        }
        EXPECT_EQ(t.session.patterns.of(ModelKind::Classic).e, before.of(ModelKind::Classic).e);
        EXPECT_EQ(t.session.patterns.of(ModelKind::Classic).beamwidthH,
                  before.of(ModelKind::Classic).beamwidthH);
    }
}

TEST(PatternSidelobeFigure, ReadsThePlaneAskedForAndKeepsThePlanes) {
    TestSession t;
    t.session.design = threeElementCheck();
    t.session.options.patternPlanes = 2;
    t.session.options.sidelobeFloorDb = 60;
    const float average = patternSidelobeFigure(t.session, "H", "S");
    EXPECT_EQ(t.session.options.patternPlanes, 2);
    const LobeFigures h = analyseLobes(t.session.patterns.of(ModelKind::Classic).h, 60);
    EXPECT_EQ(average, h.average);
    EXPECT_EQ(patternSidelobeFigure(t.session, "E", "M"),
              analyseLobes(t.session.patterns.of(ModelKind::Classic).e, 60).strongest);

    LobeFigures figures{1, 2, 3};
    ASSERT_TRUE(patternLobeFigures(t.session, figures));
    EXPECT_EQ(figures.count, analyseLobes(t.session.patterns.of(ModelKind::Classic).e, 60).count);

    t.session.design.elementSpacing[3] = 0;  // refused: nothing comes back
    figures = {1, 2, 3};
    EXPECT_EQ(patternSidelobeFigure(t.session, "E", "S"), 0);
    EXPECT_FALSE(patternLobeFigures(t.session, figures));
    EXPECT_EQ(figures.count, 3);
    EXPECT_EQ(t.session.options.patternPlanes, 2);
}

}  // namespace
}  // namespace quelmar
