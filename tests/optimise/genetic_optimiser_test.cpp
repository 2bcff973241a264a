// The genetic optimiser with the Classic model: seeded runs through the window's commands,
// Abort, zero generations, refused variants, the top-ten file and the pieces they are made of.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <sstream>

#include "analysis/frequency_band.h"
#include "classic/classic_solver.h"
#include "commands/calculation_driver.h"
#include "commands/design_commands.h"
#include "commands/genetic_optimiser.h"
#include "design/design_checks.h"
#include "design/model_kind.h"
#include "mom/mom_solver.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "windows/genetic_window.h"

namespace quelmar {
namespace {

using testing::readFileText;
using testing::TempDir;
using testing::TestSession;

// A window over a session whose program directory has no parameter file, with a small world so
// that a run takes a moment.
struct GeneticRun {
    TempDir dir;
    TestSession t;
    GeneticWindowModel window;
    GeneticState& state = t.session.genetic;

    explicit GeneticRun(const DesignRecord& design, int threads = 2, uint32_t seed = 7) {
        t.session.appDir = dir.path();
        t.session.design = design;
        loadGeneticWindow(t.session, window);
        state.parameters.worldSize = 40;
        state.parameters.breedSize = 10;
        window.threads = threads;
        window.seed = seed;
        window.genText = "3";
    }
    void press(const std::function<void()>& show = {}) {
        runGeneticOptimiser(t.session, window, show);
    }
    bool designHoldsIndividual0() const {
        const DesignRecord& d = t.session.design;
        for (int i = 1; i <= d.elementCount; ++i) {
            if (d.elementLength[i] != state.geneticPopulation[0][i] ||
                d.elementSpacing[i] != state.geneticPopulation[0][kPositionGenes + i]) {
                return false;
            }
        }
        return true;
    }
};

bool samePopulation(const GeneticState& a, const GeneticState& b) {
    return a.geneticPopulation == b.geneticPopulation && a.geneticScores == b.geneticScores &&
           a.bestFitness == b.bestFitness;
}

TEST(GeneticOptimiser, SameSeedGivesTheSameRunOnOneAndOnTwoWorkers) {
    GeneticRun one(testing::yagiDesign(5), 1, 7);
    GeneticRun two(testing::yagiDesign(5), 2, 7);
    GeneticRun other(testing::yagiDesign(5), 2, 8);
    for (GeneticRun* run : {&one, &two, &other}) {
        run->press();
        EXPECT_TRUE(run->t.ui.messages.empty());
    }
    EXPECT_EQ(one.state.lastRun.threads, 1);
    EXPECT_EQ(two.state.lastRun.threads, 2);
    EXPECT_TRUE(samePopulation(one.state, two.state));
    EXPECT_EQ(one.t.session.design.elementLength, two.t.session.design.elementLength);
    EXPECT_EQ(one.t.session.design.elementSpacing, two.t.session.design.elementSpacing);
    EXPECT_FALSE(samePopulation(one.state, other.state));

    // Continue goes on from the same population and the same generator.
    one.window.genText = two.window.genText = "2";
    one.press();
    two.press();
    EXPECT_TRUE(samePopulation(one.state, two.state));
    EXPECT_EQ(one.state.lastRun.generationsRun, 2);

    // The best survive: the best fitness is individual 0's and never falls.
    EXPECT_EQ(one.state.bestFitness, one.state.geneticScores[0][kFitness]);
    EXPECT_GE(one.state.bestFitness, one.state.lastRun.initialFitness);
    for (int p = 1; p <= one.state.parameters.worldSize; ++p)
        EXPECT_GE(one.state.geneticScores[p - 1][kFitness], one.state.geneticScores[p][kFitness]);
}

TEST(GeneticOptimiser, FastMomScoresOnTheWorkersAlikeOnAnyNumberOfWorkers) {
    std::vector<std::unique_ptr<GeneticRun>> runs;
    for (const int threads : {1, 2, 3}) {
        SCOPED_TRACE(threads);
        runs.push_back(std::make_unique<GeneticRun>(testing::yagiDesign(5), threads, 7));
        GeneticRun& run = *runs.back();
        run.t.session.options.basicCalcModel = kMomChoice;
        run.t.session.options.autoCalcModel = kMomChoice;
        run.press();
        EXPECT_TRUE(run.t.ui.messages.empty());
        EXPECT_EQ(run.state.lastRun.threads, threads);
        EXPECT_EQ(run.state.lastRun.generationsRun, 3);
        EXPECT_TRUE(run.designHoldsIndividual0());
        EXPECT_EQ(run.t.session.design.lastModelName, "Fast MoM");
    }
    EXPECT_TRUE(samePopulation(runs[0]->state, runs[1]->state));
    EXPECT_TRUE(samePopulation(runs[0]->state, runs[2]->state));

    // The same seed with the Classic model scores other figures.
    GeneticRun classic(testing::yagiDesign(5), 2, 7);
    classic.press();
    EXPECT_NE(classic.state.geneticScores, runs[0]->state.geneticScores);
}

TEST(GeneticOptimiser, AVariantFastMomRefusesScoresLowestWithTheModelsReason) {
    // Element 3 as thick as a tenth of its length: too thick for the thin-wire model in every
    // variant whose length stays below ten diameters.
    DesignRecord thick = testing::yagiDesign(5);
    thick.elementDiameter[3] = 0.0949f;
    GeneticRun run(thick);
    run.t.session.options.basicCalcModel = kMomChoice;
    run.t.session.options.autoCalcModel = kMomChoice;
    run.press();

    MomWorkspace workspace;
    DesignRecord variant = thick;
    variant.elementLength[3] = 0.9f;
    const std::string reason = *solveMom(variant, MomSettings{}, workspace).refusal;
    EXPECT_EQ(reason.find("Element 3 is too thick for the Fast MoM model"), 0u) << reason;
    // Variants with a longer element 3 are scored, the others refused without a message.
    EXPECT_TRUE(run.t.ui.messages.empty());
    EXPECT_GT(run.state.lastRun.refused, 0);
    EXPECT_EQ(run.state.geneticScores[run.state.parameters.worldSize][kFitness], kRefusedFitness);
    EXPECT_GT(run.t.session.design.elementLength[3], 10 * thick.elementDiameter[3]);

    // When every variant is refused the first refusal is told.
    thick.elementDiameter[3] = 0.2f;
    GeneticRun none(thick);
    none.t.session.options.basicCalcModel = kMomChoice;
    none.t.session.options.autoCalcModel = kMomChoice;
    none.press();
    variant = thick;
    variant.frequencyMHz = static_cast<float>(leadingNumber(none.window.freqFrom));
    EXPECT_EQ(none.t.ui.messageTexts(),
              std::vector<std::string>{std::string(kNothingScored) + "\r\n" +
                                       *solveMom(variant, MomSettings{}, workspace).refusal});
    EXPECT_FALSE(none.state.evaluated);
}

TEST(GeneticOptimiser, ASeedGivesTheRecordedRun) {
    // The draws of a seed come in a fixed order: any change to it changes these figures.
    GeneticRun run(testing::yagiDesign(5), 3, 7);
    run.window.freqFrom = "144";
    run.window.freqTo = "148";
    run.press();
    EXPECT_EQ(run.state.lastRun.initialFitness, std::bit_cast<float>(0x413047f1u));  // 11.01756
    EXPECT_EQ(run.state.bestFitness, std::bit_cast<float>(0x4162014eu));             // 14.12532
    EXPECT_EQ(run.state.lastRun.refused, 1);
}

TEST(GeneticOptimiser, BeginRunsTheGenerationsAndPutsTheBestIntoTheDesign) {
    GeneticRun run(testing::yagiDesign(5));
    std::vector<std::string> shown;
    run.press([&] { shown.push_back(run.window.result2 + " | " + run.window.timeToGo); });

    // Start, initial calculations, their results, three generations, the end.
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[1],
              " This takes considerable time Please Wait... | "
              "Estimating time to finish...");
    EXPECT_EQ(shown[2].rfind(" Best Fitness = ", 0), 0u);
    EXPECT_NE(shown[2].find(" At Generation  0 | Estimated finishing at 12-12-2026 "),
              std::string::npos);
    EXPECT_NE(shown[5].find(" After Generation  3 | Estimated finishing at "), std::string::npos);
    EXPECT_EQ(run.window.result1.rfind(" Initial Fitness = ", 0), 0u);
    EXPECT_EQ(run.window.command1Caption, "Continue");
    EXPECT_TRUE(run.window.toptenEnabled);
    EXPECT_FALSE(run.window.abortEnabled);
    EXPECT_FALSE(run.window.running);
    EXPECT_EQ(run.window.generationsDone, 3);
    EXPECT_EQ(run.window.generationsAsked, 3);
    EXPECT_TRUE(run.designHoldsIndividual0());
    EXPECT_TRUE(run.t.session.designDirty);
    EXPECT_EQ(run.t.session.design.lastModelName, "Classic");
}

TEST(GeneticOptimiser, AbortBeforeTheFirstGenerationKeepsTheBestOfTheFirstPopulation) {
    GeneticRun run(testing::yagiDesign(5));
    GeneticState initial;
    bool ticked = false;
    run.press([&] {
        if (run.window.result1.rfind(" Initial Fitness", 0) == 0 && !ticked) {
            ticked = run.window.abortTicked = true;
            initial.geneticPopulation = run.state.geneticPopulation;
            initial.geneticScores = run.state.geneticScores;
            initial.bestFitness = run.state.bestFitness;
        }
    });
    EXPECT_EQ(run.state.lastRun.generationsRun, 0);
    EXPECT_TRUE(samePopulation(run.state, initial));
    EXPECT_TRUE(run.designHoldsIndividual0());
    EXPECT_FALSE(run.window.abortTicked);
    EXPECT_EQ(run.window.command1Caption, "Continue");
    EXPECT_NE(run.window.result2.find(" At Generation  0"), std::string::npos);
}

TEST(GeneticOptimiser, ZeroGenerationsScoresTheFirstPopulationOnly) {
    GeneticRun run(testing::yagiDesign(5));
    run.window.genText = "0";
    run.press();
    EXPECT_EQ(run.state.lastRun.generationsRun, 0);
    EXPECT_TRUE(run.designHoldsIndividual0());
    EXPECT_EQ(run.state.bestFitness, run.state.geneticScores[0][kFitness]);
    EXPECT_EQ(run.state.lastRun.initialFitness, run.state.bestFitness);
    // The design's shown results are those of the best individual.
    DesignRecord shown = run.t.session.design;
    runBasicCalculation(run.t.session);
    EXPECT_EQ(shown.gainDb, run.t.session.design.gainDb);
    EXPECT_EQ(shown.zinReal, run.t.session.design.zinReal);

    // Continue neither seeds nor scores the population again.
    const float initialFitness = run.state.lastRun.initialFitness;
    run.window.genText = "1";
    run.press();
    EXPECT_EQ(run.state.lastRun.generationsRun, 1);
    EXPECT_EQ(run.state.lastRun.initialFitness, initialFitness);
    EXPECT_GE(run.state.bestFitness, initialFitness);
}

TEST(GeneticOptimiser, RefusedInputRunsNothing) {
    struct Case {
        const char* name;
        std::function<void(GeneticRun&)> set;
        std::string message;
    };
    const Case cases[] = {
        {"one element", [](GeneticRun& r) { r.t.session.design.elementCount = 1; },
         "Insufficient Data"},
        {"generations beyond 16 bits", [](GeneticRun& r) { r.window.genText = "40000"; },
         kBadGenerations},
        {"a band edge that is no frequency", [](GeneticRun& r) { r.window.freqFrom = "low"; },
         kBadDesignFrequency},
        {"a reversed band",
         [](GeneticRun& r) {
             r.window.freqFrom = "148";
             r.window.freqTo = "144";
         },
         kToBelowFrom},
        {"an empty band",
         [](GeneticRun& r) {
             r.window.freqFrom = "144";
             r.window.freqTo = "144";
         },
         kToBelowFrom},
        {"positions out of order",
         [](GeneticRun& r) { r.t.session.design.elementSpacing[3] = 0.1f; }, *spacingOrderFault([] {
             DesignRecord d = testing::yagiDesign(5);
             d.elementSpacing[3] = 0.1f;
             return d;
         }())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeneticRun run(testing::yagiDesign(5));
        c.set(run);
        const DesignRecord before = run.t.session.design;
        run.press();
        EXPECT_EQ(run.t.ui.messageTexts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(run.state.evaluated);
        EXPECT_EQ(run.t.session.design.elementLength, before.elementLength);
        EXPECT_EQ(run.window.command1Caption, "Begin");
    }
}

TEST(GeneticOptimiser, RefusedVariantsScoreLowestWithoutAMessageAndAreCounted) {
    // Two directors 1 cm apart: a tenth of their positions moves them across each other.
    DesignRecord design = testing::yagiDesign(5);
    design.elementSpacing[5] = design.elementSpacing[4] + 0.01f;
    GeneticRun run(design);
    run.press();

    EXPECT_TRUE(run.t.ui.messages.empty());
    const int refused = run.state.lastRun.refused;
    EXPECT_GT(refused, 0);
    EXPECT_EQ(run.window.refusedText, " " + std::to_string(refused) +
                                          " variants the model refused got the lowest fitness.");
    // The last population's refused variants sit at the end; the best one is a sound design.
    const int world = run.state.parameters.worldSize;
    EXPECT_EQ(run.state.geneticScores[world][kFitness], kRefusedFitness);
    EXPECT_GT(run.state.bestFitness, 0);
    EXPECT_FALSE(designInputFault(run.t.session.design));
}

TEST(GeneticOptimiser, TheBestIsAScoredVariantEvenBelowZero) {
    // A reflector shorter than the driven element makes the design beam backwards: with the
    // front-to-back ratio as the only weight every variant's fitness is below 0.
    GeneticRun run(testing::designOf({0.42f, 0.48f}, {0, 0.1f}, 0.006f));
    GeneticParameters& p = run.state.parameters;
    p.rlWeight = p.gainWeight = p.slrWeight = p.maxSlWeight = p.nslWeight = 0;
    p.fbWeight = 1;
    run.press();
    EXPECT_TRUE(run.t.ui.messages.empty());
    EXPECT_EQ(run.state.lastRun.refused, 0);
    EXPECT_LT(run.state.geneticScores[0][kFitness], 0);
    EXPECT_EQ(run.state.bestFitness, run.state.geneticScores[0][kFitness]);
    EXPECT_LE(run.state.lastRun.initialFitness, run.state.bestFitness);
}

TEST(GeneticOptimiser, NoScoredVariantStopsWithTheFirstRefusalAndLeavesTheDesign) {
    // The band's lower edge is far too low for any variant of the design.
    GeneticRun run(testing::yagiDesign(5));
    run.window.freqFrom = "0.001";
    run.window.freqTo = "100000";
    run.t.session.designDirty = false;
    const DesignRecord before = run.t.session.design;
    run.press();

    DesignRecord atLowerEdge = before;
    atLowerEdge.frequencyMHz = 0.001f;
    const std::string reason = *solveClassic(atLowerEdge, Precision::Single).refusal;
    EXPECT_EQ(run.t.ui.messageTexts(),
              std::vector<std::string>{std::string(kNothingScored) + "\r\n" + reason});
    EXPECT_EQ(run.state.lastRun.refused, run.state.parameters.worldSize + 1);
    EXPECT_FALSE(run.state.evaluated);
    EXPECT_EQ(run.t.session.design.elementLength, before.elementLength);
    EXPECT_EQ(run.t.session.design.elementSpacing, before.elementSpacing);
    EXPECT_FALSE(run.t.session.designDirty);
    EXPECT_EQ(run.window.command1Caption, "Begin");
    EXPECT_FALSE(run.window.toptenEnabled);
    EXPECT_FALSE(run.window.running);
    EXPECT_EQ(run.window.timeToGo, kNothingScored);

    // Nothing was scored, so there is no top ten to save.
    run.t.ui.fileAnswers = {run.dir.file("top.csv")};
    saveTopTen(run.t.session);
    EXPECT_TRUE(run.t.ui.fileDialogs.empty());
}

TEST(GeneticOptimiser, ClosingDuringARunStopsItAndLeavesTheDesign) {
    DesignRecord design = testing::threeElementCheck();
    GeneticRun run(design);
    // 300 x 200 does not fit 16 bits; the estimate must still lie ahead.
    run.state.parameters.worldSize = 300;
    run.state.parameters.breedSize = 300;
    run.window.genText = "200";
    std::string estimate;
    run.press([&] {
        if (run.window.timeToGo.rfind("Estimated finishing at ", 0) == 0) {
            estimate = run.window.timeToGo;
            run.window.closeRequested = true;
        }
    });
    EXPECT_GE(estimate, "Estimated finishing at 12-12-2026 21:10:03");
    EXPECT_EQ(run.state.lastRun.generationsRun, 0);
    EXPECT_EQ(run.t.session.design.elementLength, design.elementLength);
    EXPECT_FALSE(run.t.session.designDirty);
    EXPECT_FALSE(run.window.running);
}

TEST(GeneticOptimiser, SeedingMutatesEachGeneWithinItsRange) {
    GeneticState state;
    seedGenerator(state, 1);
    state.parameters.mutVar = 20;
    const DesignRecord design = testing::yagiDesign(6);
    seedPopulation(state, design);
    for (int p = 0; p <= state.parameters.worldSize; ++p) {
        const Genes& genes = state.geneticPopulation[p];
        EXPECT_EQ(genes[kPositionGenes + 1], 0);
        for (int i = 1; i <= 6; ++i) {
            const std::pair<float, float> genesAndValues[] = {
                {genes[i], design.elementLength[i]},
                {genes[kPositionGenes + i], design.elementSpacing[i]}};
            for (const auto& [gene, value] : genesAndValues) {
                if (p == 0) {
                    EXPECT_EQ(gene, value);
                } else {
                    EXPECT_GE(gene, value * 0.8f - 1e-6f);
                    EXPECT_LE(gene, value * 1.2f + 1e-6f);
                }
            }
        }
    }
}

TEST(GeneticOptimiser, ChildrenTakeEachGeneFromAParentAtTheSamePlace) {
    GeneticState state;
    seedGenerator(state, 3);
    const DesignRecord design = testing::yagiDesign(4);
    seedPopulation(state, design);
    const auto parents = state.geneticPopulation;
    auto fromAParent = [&](int child, int gene) {
        for (int p = 0; p < state.parameters.breedSize; ++p) {
            if (state.geneticPopulation[child][gene] == parents[p][gene]) return true;
        }
        return false;
    };
    // Without mutation every gene is a parent's; with MUTLEVEL 0 every one is mutated, and a
    // mutated reflector position stays 0.
    struct Case {
        int16_t mutLevel;
        int16_t mutVar;
        bool inherited;
    };
    for (const auto& [mutLevel, mutVar, inherited] : {Case{0, 0, true}, Case{0, 10, false}}) {
        state.geneticPopulation = parents;
        state.parameters.mutLevel = mutLevel;
        state.parameters.mutVar = mutVar;
        breedGeneration(state);
        for (int c = state.parameters.breedSize; c <= state.parameters.worldSize; ++c) {
            for (int j = 1; j <= 4; ++j) {
                EXPECT_EQ(fromAParent(c, j), inherited);
                if (j > 1) {
                    EXPECT_EQ(fromAParent(c, kPositionGenes + j), inherited);
                }
            }
            EXPECT_EQ(state.geneticPopulation[c][kPositionGenes + 1], 0);
        }
    }
}

TEST(GeneticOptimiser, SortingKeepsTheOrderOfEqualFitness) {
    GeneticState state;
    state.parameters.worldSize = 4;
    const float fitness[] = {1, 3, 2, 3, kRefusedFitness};
    for (int p = 0; p <= 4; ++p) {
        state.geneticScores[p][kFitness] = fitness[p];
        state.geneticPopulation[p][1] = static_cast<float>(p);  // which individual it was
    }
    sortPopulation(state);
    std::vector<float> order;
    for (int p = 0; p <= 4; ++p)
        order.push_back(state.geneticPopulation[p][1]);
    EXPECT_EQ(order, (std::vector<float>{1, 3, 2, 0, 4}));
}

TEST(GeneticOptimiser, ReturnLossAgainst50Ohms) {
    struct Case {
        float r, x;
        std::optional<float> expected;
    };
    const Case cases[] = {
        {50, 0, 30},             // a perfect match takes the cap
        {100, 0, 9.542425f},     // |G| = 1/3
        {50, 1, 30},             // above the cap
        {0, 0, 0},               // everything reflected
        {-50, 0, std::nullopt},  // no |G| at all
        {25, -25, 6.9897f},      // |G| = sqrt(1250 / 6250)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + " " + std::to_string(c.x));
        const auto rl = returnLossDb(c.r, c.x, 30);
        ASSERT_EQ(rl.has_value(), c.expected.has_value());
        if (rl) {
            EXPECT_NEAR(*rl, *c.expected, 1e-4);
        }
    }
}

TEST(GeneticOptimiser, EstimatesAreWrittenAsDateAndTime) {
    EXPECT_EQ(generalDateTime(secondsLater({2026, 12, 31, 23, 59, 50}, 15.4)),
              "01-01-2027 00:00:05");
    EXPECT_EQ(generalDateTime(secondsLater({2026, 3, 1, 8, 0, 0}, 0)), "03-01-2026 08:00:00");
}

// The lines of a top-ten file, split into fields at the commas.
std::vector<std::vector<std::string>> csvFields(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.back(), '\r');
        line.pop_back();
        std::vector<std::string> fields;
        std::istringstream parts(line);
        std::string field;
        while (std::getline(parts, field, ','))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

TEST(GeneticOptimiser, TopTenFile) {
    GeneticRun run(testing::threeElementCheck());
    run.t.session.genetic.parameters = GeneticParameters{};
    run.window.genText = "1";
    run.press();
    run.t.ui.fileAnswers = {run.dir.file("top.csv")};
    saveTopTen(run.t.session);

    const auto rows = csvFields(readFileText(run.dir.file("top.csv")));
    ASSERT_EQ(rows.size(), 11u);
    const std::string header = readFileText(run.dir.file("top.csv")).substr(0, 200);
    EXPECT_EQ(header.rfind("Yagi No , Freq , NoEl , Fitness, Return Loss, Gain , SideLobeRatio "
                           ", Front/Back , Max SL Down, No SL , El 1 Length , El 1 Spacing",
                           0),
              0u);
    EXPECT_EQ(rows[0].back(), " El 3 Spacing");
    for (int p = 0; p < 10; ++p) {
        const auto& row = rows[p + 1];
        ASSERT_EQ(row.size(), 16u);
        EXPECT_EQ(row[0], " " + std::to_string(p) + " ");
        EXPECT_EQ(row[1], "  299.7925 ");
        EXPECT_EQ(row[2], "  3 ");
        EXPECT_EQ(row[3], " " + plainForm(run.state.geneticScores[p][kFitness]) + " ");
        EXPECT_EQ(row[10], " " + bareForm(run.state.geneticPopulation[p][1]) + " ");
        EXPECT_EQ(row[15], " " + bareForm(run.state.geneticPopulation[p][kPositionGenes + 3]));
    }

    // A cancelled dialog does nothing; a file that cannot be written says so.
    saveTopTen(run.t.session);
    const std::string unwritable = run.dir.file("missing/top.csv");
    run.t.ui.fileAnswers = {unwritable};
    saveTopTen(run.t.session);
    EXPECT_EQ(run.t.ui.messageTexts(),
              std::vector<std::string>{"The file " + unwritable + " cannot be written."});

    // A world of five individuals gives five lines.
    GeneticRun small(testing::threeElementCheck());
    small.state.parameters.worldSize = 4;
    small.state.parameters.breedSize = 2;
    small.press();
    small.t.ui.fileAnswers = {small.dir.file("five.csv")};
    saveTopTen(small.t.session);
    EXPECT_EQ(csvFields(readFileText(small.dir.file("five.csv"))).size(), 6u);
}

}  // namespace
}  // namespace quelmar
