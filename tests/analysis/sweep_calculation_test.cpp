// The band and its prompts, the matching network model, and the Classic sweep and overall
// response.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/frequency_band.h"
#include "analysis/matched_impedance.h"
#include "commands/frequency_range.h"
#include "commands/match_commands.h"
#include "commands/sweep_calculation.h"
#include "design/design_checks.h"
#include "design/match_kind.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"

namespace quelmar {
namespace {

using testing::TestSession;

TEST(FrequencyBand, DefaultsFromTheBandTable) {
    struct Row {
        float frequency;
        const char* from;
        const char* to;
    };
    const Row rows[] = {
        {144, "144", "148"},
        {148, "144", "148"},
        {435, "430", "440"},
        {445, "420", "450"},
        {420, "420", "450"},
        {29.7f, "28", "29.7"},
        {1.875f, "1.8", "1.875"},
        {18.1f, "18.068", "18.168"},
        {24.89f, "24.89", "24.99"},
        {10125, "10000", "10500"},
        {299.7925f, "284.803", "314.782"},
        {100, "95.", "105."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frequency);
        EXPECT_EQ(defaultFromText(row.frequency), row.from);
        EXPECT_EQ(defaultToText(row.frequency), row.to);
    }
}

TEST(FrequencyBand, PromptsUntilTheBandIsOne) {
    TestSession t;
    t.session.design.frequencyMHz = 435;
    t.ui.promptAnswers = {"148", "144", "abc", "-3", "144.5 MHz", "146"};
    ASSERT_TRUE(askFrequencyRange(t.session));
    EXPECT_EQ(t.session.sweep.sweepFromMHz, 144.5f);
    EXPECT_EQ(t.session.sweep.sweepToMHz, 146);
    EXPECT_EQ(t.ui.messageTexts(), std::vector<std::string>(2, kToBelowFrom));
    ASSERT_EQ(t.ui.prompts.size(), 6u);
    EXPECT_EQ(t.ui.prompts[4].prompt, "FREQUENCY FROM (MHz) : ");
    EXPECT_EQ(t.ui.prompts[4].title, "FREQUENCY RANGE");
    EXPECT_EQ(t.ui.prompts[4].defaultAnswer, "430");
    EXPECT_EQ(t.ui.prompts[5].prompt, "FREQUENCY TO (MHz) : ");
    EXPECT_EQ(t.ui.prompts[5].defaultAnswer, "440");
}

TEST(FrequencyBand, CancelOrEmptyAnswerLeavesOneToTwo) {
    const std::vector<std::deque<std::optional<std::string>>> scripts = {
        {std::nullopt}, {""}, {"144", std::nullopt}, {"144", ""}};
    for (const auto& script : scripts) {
        TestSession t;
        t.ui.promptAnswers = script;
        EXPECT_FALSE(askFrequencyRange(t.session));
        EXPECT_EQ(t.session.sweep.sweepFromMHz, 1);
        EXPECT_EQ(t.session.sweep.sweepToMHz, 2);
        EXPECT_TRUE(t.ui.messages.empty());
    }
}

TEST(FrequencyBand, GridOfFiftyOnePoints) {
    EXPECT_EQ(sweepFrequency(144, 148, 0), 144);
    EXPECT_NEAR(sweepFrequency(144, 148, 1), 144.08, 1e-4);
    EXPECT_EQ(sweepFrequency(144, 148, 50), 148);
}

// A rod match or shunt element sized for a perfect match at its frequency: the line sees its
// own impedance. The rod geometry is D2 = 12 mm, rod 6 mm at 50 mm (N = 5.3932, Z0s = 294.93).
TEST(MatchedInputImpedance, MatchesSizedForTheLineGiveTheLine) {
    struct Case {
        const char* type;
        float frequency;
        Impedance antenna;
        float param1;  // arm or stub length, m
        float param4;  // series capacitor pF, or shunt L uH / C pF
        Impedance seen;
        float tolerance;
    };
    const Case cases[] = {
        // A series capacitor on each side of the tee: 2 x 13.56 ohm cancel 27.13 ohm.
        {"TEE", 144, {12, 0}, 0.0661f, 81.5f, {50, 0}, 0.5f},
        {"GAMMA", 144, {20, 0}, 0.1915f, 78.8f, {50, 0}, 0.5f},
        {"CMATCH", 14.2f, {25, 20}, 0, 218.7f, {41, 0}, 0.05f},
        {"LMATCH", 14.2f, {25, -20}, 0, 0.5744f, {41, 0}, 0.05f},
        {"NONE", 144, {25, -20}, 0, 0, {25, -20}, 0},
        {"Direct Connection", 144, {25, -20}, 0, 0, {25, -20}, 0},
        {"", 144, {25, -20}, 0, 0, {25, -20}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        DesignRecord design = testing::yagiDesign(3);
        design.matchType = c.type;
        design.matchParam1 = c.param1;
        design.matchParam4 = c.param4;
        design.matchSectionZ0 = 294.93f;
        design.matchStepUpRatio = 5.3932f;
        const Impedance seen = matchedInputImpedance(design, c.frequency, c.antenna);
        EXPECT_NEAR(seen.r, c.seen.r, c.tolerance);
        EXPECT_NEAR(seen.x, c.seen.x, c.tolerance);
    }
}

TEST(MatchedInputImpedance, AStoredCapacitanceOf0IsNoCapacitor) {
    // A folded dipole sized for a 4:1 step-up of a resonant 12.5 ohm antenna needs no capacitor
    // (10 mm element 0.95 m long at 144 MHz, second conductor alike 50 mm away, on a 25 mm boom).
    DesignRecord folded = testing::yagiDesign(3);
    folded.matchType = "FOLDED";
    folded.matchParam1 = 0.4875f;
    folded.matchParam4 = 0;
    folded.matchSectionZ0 = 275.09f;
    folded.matchStepUpRatio = 4;
    const Impedance seen = matchedInputImpedance(folded, 144, {12.5f, 0});
    EXPECT_NEAR(seen.r, 50, 0.01);
    EXPECT_NEAR(seen.x, 0.45, 0.01);  // the stub, a little longer than the calculator's

    // Each match with a capacitance of 0 is the same network without that capacitor.
    struct Case {
        const char* type;
        float param4, param5;
        const char* without;  // the same network without the capacitor
    };
    const Case cases[] = {
        {"FOLDED", 0, 0, "TEENOC"},  {"TEE", 0, 0, "TEENOC"},      {"GAMMA", 0, 0, "GAMMANOC"},
        {"OMEGA", 0, 0, "GAMMANOC"}, {"OMEGA", 78.8f, 0, "GAMMA"}, {"CMATCH", 0, 0, "NONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.param4) + " " +
                     std::to_string(c.param5));
        DesignRecord design = folded;
        design.matchParam1 = 0.1915f;
        design.matchSectionZ0 = 294.93f;
        design.matchStepUpRatio = 5.3932f;
        design.matchType = c.type;
        design.matchParam4 = c.param4;
        design.matchParam5 = c.param5;
        DesignRecord without = design;
        without.matchType = c.without;
        if (std::string(c.type) == "OMEGA" && c.param5 == 0) without.matchParam4 = c.param4;
        const Impedance with0 = matchedInputImpedance(design, 144, {20, -5});
        const Impedance expected = matchedInputImpedance(without, 144, {20, -5});
        ASSERT_TRUE(std::isfinite(with0.r) && std::isfinite(with0.x));
        EXPECT_EQ(with0.r, expected.r);
        EXPECT_EQ(with0.x, expected.x);
    }
}

TEST(Mismatch, FiguresAndTheCasesWithoutAValue) {
    auto direct = mismatchOf({50, 0}, 50);
    ASSERT_TRUE(direct);
    EXPECT_FLOAT_EQ(direct->vswr, 1);
    EXPECT_EQ(direct->lossDb, 0);
    auto twice = mismatchOf({25, 0}, 50);
    ASSERT_TRUE(twice);
    EXPECT_NEAR(twice->vswr, 2, 1e-6);
    EXPECT_NEAR(twice->lossDb, -0.5115, 1e-4);  // 10 log10(8 / 9)
    const Impedance noValue[] = {{0, 10}, {-5, 0}, {50, 1e30f}, {NAN, 0}, {50, INFINITY}};
    for (const Impedance& seen : noValue)
        EXPECT_FALSE(mismatchOf(seen, 50)) << seen.r << " " << seen.x;
    EXPECT_FALSE(mismatchOf({50, 0}, 0));
}

class ClassicSweepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.session.design = testing::yagiDesign(5);
        t.session.design.lineImpedance = 50;
        t.session.design.matchType = "NONE";
        t.session.sweep.of(ModelKind::Classic).gain.fill(-7);
        t.session.sweep.of(ModelKind::Classic).vswr.fill(-7);
    }
    void band(const char* from, const char* to) { t.ui.promptAnswers = {from, to}; }
    TestSession t;
};

TEST_F(ClassicSweepTest, SolvesEachFrequencyOfTheBand) {
    t.session.options.gainInDbi = 1;
    band("144", "148");
    ASSERT_TRUE(sweepWith(t.session, ModelKind::Classic));
    const SweepState& s = t.session.sweep;
    for (int i = 0; i < kSweepPoints; ++i) {
        DesignRecord at = t.session.design;
        at.frequencyMHz = sweepFrequency(144, 148, i);
        const ClassicSolution solution = solveClassic(at, Precision::Single);
        EXPECT_EQ(s.of(ModelKind::Classic).gain[i], classicGainDb(solution, 1)) << i;
        EXPECT_EQ(s.of(ModelKind::Classic).frontToBack[i], solution.frontToBackDb) << i;
        EXPECT_EQ(s.of(ModelKind::Classic).zinReal[i], solution.zinReal) << i;
        EXPECT_EQ(s.of(ModelKind::Classic).zinImag[i], solution.zinImag) << i;
    }
    EXPECT_EQ(s.of(ModelKind::Classic).gain[kSweepPoints], -7);  // spare slots untouched
    // The design is solved again at its own frequency and shown.
    EXPECT_EQ(t.session.design.frequencyMHz, 144);
    EXPECT_EQ(t.session.design.gainDb, s.of(ModelKind::Classic).gain[0]);
    EXPECT_EQ(t.ui.refreshCount, 1);
    EXPECT_TRUE(t.ui.messages.empty());
}

TEST_F(ClassicSweepTest, OverallIsGainLessMismatchLoss) {
    band("144", "148");
    ASSERT_TRUE(overallWith(t.session, ModelKind::Classic));
    const SweepState& s = t.session.sweep;
    for (int i : {0, 17, 50}) {
        DesignRecord at = t.session.design;
        at.frequencyMHz = sweepFrequency(144, 148, i);
        const ClassicSolution solution = solveClassic(at, Precision::Single);
        const auto m = mismatchOf({solution.zinReal, solution.zinImag}, 50);
        EXPECT_EQ(s.of(ModelKind::Classic).vswr[i], m->vswr) << i;
        EXPECT_EQ(s.of(ModelKind::Classic).gain[i], solution.gainDbd + m->lossDb) << i;
        EXPECT_GT(s.of(ModelKind::Classic).vswr[i], 1);
    }
    EXPECT_EQ(t.session.design.gainDb, 0);  // the design's results are not touched
}

// The overall response models a freshly calculated tee or gamma match as the calculator sized
// it: close to 1 at the design frequency (not exactly, as the response's model runs without the
// rod's widening of the driven element).
TEST_F(ClassicSweepTest, OverallOfAMatchJustCalculatedIsMatchedAtTheDesignFrequency) {
    for (MatchKind kind : {MatchKind::Tee, MatchKind::Gamma}) {
        SCOPED_TRACE(matchTypeKeyword(kind));
        TestSession fresh;
        fresh.session.design = testing::threeElementCheck();  // 29.77 - j10.78 ohms
        fresh.session.design.lineImpedance = 50;
        applyMatchFieldDefaults(fresh.session.design, kind);
        ASSERT_TRUE(runMatchCalculator(fresh.session, kind).complete)
            << ::testing::PrintToString(fresh.ui.messageTexts());
        fresh.session.sweep.sweepFromMHz = 289.7925f;
        fresh.session.sweep.sweepToMHz = 309.7925f;
        ASSERT_TRUE(overallWith(fresh.session, ModelKind::Classic, false));
        EXPECT_EQ(sweepFrequency(289.7925f, 309.7925f, 25), 299.7925f);
        EXPECT_LT(fresh.session.sweep.of(ModelKind::Classic).vswr[25], 1.1f);
        EXPECT_GT(fresh.session.sweep.of(ModelKind::Classic).vswr[0],
                  fresh.session.sweep.of(ModelKind::Classic).vswr[25]);
    }
}

// A folded dipole whose residual reactance needs no capacitor is stored with a capacitance of 0:
// the overall response sees the folded dipole alone.
TEST_F(ClassicSweepTest, OverallOfAFoldedDipoleWithoutCapacitor) {
    TestSession fresh;
    fresh.session.design = testing::threeElementCheck();
    fresh.session.design.elementLength[2] = 0.48f;
    fresh.session.design.lineImpedance = 75;
    fresh.session.design.matchParam2 = 0.03f;
    applyMatchFieldDefaults(fresh.session.design, MatchKind::Folded);
    ASSERT_TRUE(runMatchCalculator(fresh.session, MatchKind::Folded).complete)
        << ::testing::PrintToString(fresh.ui.messageTexts());
    fresh.session.design.matchParam4 = 0;
    fresh.session.sweep.sweepFromMHz = 289.7925f;
    fresh.session.sweep.sweepToMHz = 309.7925f;
    ASSERT_TRUE(overallWith(fresh.session, ModelKind::Classic, false));
    EXPECT_TRUE(fresh.ui.messages.empty()) << ::testing::PrintToString(fresh.ui.messageTexts());
    for (int i = 0; i < kSweepPoints; ++i) {
        EXPECT_TRUE(std::isfinite(fresh.session.sweep.of(ModelKind::Classic).vswr[i])) << i;
        EXPECT_GE(fresh.session.sweep.of(ModelKind::Classic).vswr[i], 1) << i;
    }
}

TEST_F(ClassicSweepTest, EmptyMatchBecomesADirectConnection) {
    t.session.design.matchType = "";
    t.session.design.lineImpedance = 50;
    band("144", "148");
    ASSERT_TRUE(overallWith(t.session, ModelKind::Classic));
    EXPECT_EQ(t.session.design.matchType, "Direct Connection");
    EXPECT_TRUE(t.ui.messages.empty());
}

TEST_F(ClassicSweepTest, RefusedDesignIsToldOnceAndStoresNothing) {
    t.session.design.elementSpacing[4] = t.session.design.elementSpacing[3];
    for (bool overall : {false, true}) {
        SCOPED_TRACE(overall);
        t.ui.messages.clear();
        band("144", "148");
        EXPECT_FALSE(overall ? overallWith(t.session, ModelKind::Classic)
                             : sweepWith(t.session, ModelKind::Classic));
        EXPECT_EQ(t.ui.messageTexts(),
                  std::vector<std::string>{*spacingOrderFault(t.session.design)});
        EXPECT_EQ(t.session.sweep.of(ModelKind::Classic).gain[0], -7);
        EXPECT_EQ(t.session.sweep.of(ModelKind::Classic).vswr[0], -7);
    }
}

TEST_F(ClassicSweepTest, OverallWithoutAFiniteVswrIsToldAndStoresNothing) {
    struct Case {
        const char* what;
        void (*spoil)(DesignRecord&);
        const char* message;
        size_t prompts;
    };
    const Case cases[] = {
        {"no line impedance", [](DesignRecord& d) { d.lineImpedance = 0; },
         "The feed line impedance must be greater than 0 for an overall response; set it in a "
         "Toolbox > Match window first.",
         0},
        {"a shunt inductor of 0 uH, which shorts the line",
         [](DesignRecord& d) {
             d.matchType = "LMATCH";
             d.matchParam4 = 0;
         },
         "At 144 MHz the feed line sees no resistance through the match, so the VSWR has no "
         "value; the overall response cannot be calculated.",
         2},
        // The antenna has resistance: the line is what is wrong.
        {"a line of 1E30 ohms",
         [](DesignRecord& d) {
             d.matchType = "Direct Connection";
             d.lineImpedance = 1e30f;
         },
         "At 144 MHz the feed line impedance of 1E+30 ohms is so far from the impedance the line "
         "sees through the match that the VSWR is too large to have a value; the overall "
         "response cannot be calculated.",
         2},
        {"a line of 1E30 ohms and no match yet",
         [](DesignRecord& d) {
             d.matchType = "";
             d.lineImpedance = 1e30f;
         },
         kVswrTooLarge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSession fresh;
        fresh.session.design = t.session.design;
        fresh.session.sweep = t.session.sweep;
        c.spoil(fresh.session.design);
        fresh.ui.promptAnswers = {"144", "148"};
        EXPECT_FALSE(overallWith(fresh.session, ModelKind::Classic));
        EXPECT_EQ(fresh.ui.messageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(fresh.ui.prompts.size(), c.prompts);
        EXPECT_EQ(fresh.session.sweep.of(ModelKind::Classic).vswr,
                  t.session.sweep.of(ModelKind::Classic).vswr);
    }
}

TEST_F(ClassicSweepTest, CancelledBandAndTooFewElements) {
    EXPECT_FALSE(sweepWith(t.session, ModelKind::Classic));  // no answers: cancelled
    EXPECT_TRUE(t.ui.messages.empty());
    EXPECT_EQ(t.session.sweep.sweepToMHz, 2);
    t.session.design.elementCount = 1;
    EXPECT_FALSE(sweepWith(t.session, ModelKind::Classic));
    EXPECT_FALSE(overallWith(t.session, ModelKind::Classic));
    EXPECT_FALSE(sweepWith(t.session, ModelKind::Nec2, true));
    EXPECT_FALSE(overallWith(t.session, ModelKind::Nec2, true));
    EXPECT_EQ(t.ui.messageTexts(), std::vector<std::string>(4, "Insufficient Data"));
    EXPECT_EQ(t.ui.prompts.size(), 1u);
}

}  // namespace
}  // namespace quelmar
