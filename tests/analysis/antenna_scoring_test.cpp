// The antenna scoring: the return loss against a reference impedance the caller gives, and a
// variant's scores, of which only the return loss depends on that impedance.
#include "analysis/antenna_scoring.h"

#include <gtest/gtest.h>

#include <string>

#include "classic/classic_solver.h"
#include "design/model_kind.h"
#include "mom/mom_solver.h"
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
        MomWorkspace workspace;
        against[k] = scoreVariant(design, options, rules, 148, 144, WorkerEngine{}, workspace);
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

// The model's own figures of a design at its frequency: gain, front-to-back ratio and input
// impedance, or its refusal.
struct ModelFigures {
    std::optional<std::string> refusal;
    float gain = 0, frontToBack = 0, zinReal = 0, zinImag = 0;
};

ModelFigures figuresOf(ModelKind model, const DesignRecord& design) {
    if (model == ModelKind::Mom) {
        MomWorkspace workspace;
        const MomSolution s = solveMom(design, MomSettings{}, workspace);
        return {s.refusal, static_cast<float>(s.gainDbi), static_cast<float>(s.frontToBackDb),
                static_cast<float>(s.inputImpedance.real()),
                static_cast<float>(s.inputImpedance.imag())};
    }
    const ClassicSolution s = solveClassic(design, Precision::Single);
    return {s.refusal, classicGainDb(s, 0), s.frontToBackDb, s.zinReal, s.zinImag};
}

TEST(AntennaScoring, ScoresWithTheModelsTheOptionsChoose) {
    // Both calculations in the program: no engine is at hand, so a variant scored with NEC 2
    // would be refused. Element 3 as thick as a tenth of its length is too thick for Fast MoM.
    DesignRecord thick = testing::yagiDesign(5);
    thick.elementDiameter[3] = 0.1f;
    for (const ModelKind model : {ModelKind::Classic, ModelKind::Mom}) {
        SCOPED_TRACE(modelName(model));
        ProgramOptions options;
        options.basicCalcModel = options.autoCalcModel = choiceOfModel(model);
        ScoringRules rules;
        rules.referenceOhms = 50;
        rules.rlLimit = 100;
        rules.gainWeight = 1;
        for (const DesignRecord& design : {testing::yagiDesign(5), thick}) {
            const ModelFigures expected = figuresOf(model, design);
            const float f = design.frequencyMHz;
            MomWorkspace workspace;
            const VariantScores scored =
                scoreVariant(design, options, rules, f, f, WorkerEngine{}, workspace);
            if (expected.refusal) {
                EXPECT_FALSE(scored.scores);
                EXPECT_EQ(scored.refusal, *expected.refusal);
                continue;
            }
            ASSERT_TRUE(scored.scores) << scored.refusal;
            const Scores& s = *scored.scores;
            EXPECT_NEAR(s[kGainScore], expected.gain, 1e-5);
            EXPECT_NEAR(s[kFitness], expected.gain, 1e-5);
            EXPECT_NEAR(s[kFrontToBackScore], expected.frontToBack, 1e-4);
            EXPECT_NEAR(s[kReturnLoss],
                        *returnLossDb(expected.zinReal, expected.zinImag, 50, rules.rlLimit), 1e-5);
        }
    }
}

}  // namespace
}  // namespace quelmar
