// The antenna scoring: the return loss against a reference impedance the caller gives, and a
// variant's scores, of which only the return loss depends on that impedance.
#include "analysis/antenna_scoring.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sample_designs.h"

namespace quelmar {
namespace {

TEST(AntennaScoring, ReturnLossAgainstTheReferenceImpedance) {
    struct Case {
        float r, x, referenceOhms;
        std::optional<float> expected;
    };
    const Case cases[] = {
        {75, 0, 75, 30},               // a perfect match takes the cap
        {150, 0, 75, 9.542425f},       // |G| = 1/3
        {25, 0, 75, 6.0206f},          // |G| = 1/2
        {-300, 0, 300, std::nullopt},  // no |G| at all
        {25, -25, 50, 6.9897f},        // |G| = sqrt(1250 / 6250)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + " " + std::to_string(c.x) + " against " +
                     std::to_string(c.referenceOhms));
        const auto rl = returnLossDb(c.r, c.x, c.referenceOhms, 30);
        ASSERT_EQ(rl.has_value(), c.expected.has_value());
        if (rl) {
            EXPECT_NEAR(*rl, *c.expected, 1e-4);
        }
    }
}

TEST(AntennaScoring, OnlyTheReturnLossDependsOnTheReferenceImpedance) {
    const DesignRecord design = testing::yagiDesign(5);
    ScoringRules rules;
    rules.rlWeight = 6;
    rules.gainWeight = 2;
    ProgramOptions options;
    VariantScores against[2];
    for (int k = 0; k < 2; ++k) {
        rules.referenceOhms = k == 0 ? 50.0f : 12.5f;
        against[k] = scoreVariant(design, options, rules, 148, 144, WorkerEngine{});
        ASSERT_TRUE(against[k].scores) << against[k].refusal;
    }
    const Scores& a = *against[0].scores;
    const Scores& b = *against[1].scores;
    EXPECT_NE(a[kReturnLoss], b[kReturnLoss]);
    EXPECT_NE(a[kFitness], b[kFitness]);
    for (const int i :
         {kGainScore, kAverageSidelobe, kFrontToBackScore, kStrongestSidelobe, kSidelobeCount}) {
        EXPECT_EQ(a[i], b[i]) << i;
    }
}

}  // namespace
}  // namespace quelmar
