// The single-goal searches with the real engine program and nec2c behind every evaluation.
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/lobe_analysis.h"
#include "commands/single_goal.h"
#include "support/programs.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace quelmar {
namespace {

TEST(NecOptimise, GainAndPatternSearchesRunTheEngine) {
    struct Case {
        OptimiseGoal goal;
        int16_t basicModel;
        int16_t autoModel;
    };
    // Gain with the engine as the basic model; the pattern with it as the optimisation model.
    for (const Case c : {Case{OptimiseGoal::Gain, 1, 0}, Case{OptimiseGoal::Pattern, 0, 1}}) {
        testing::TempDir appDir;
        std::filesystem::create_symlink(testing::binDir() + "lumnec2", appDir.file("lumnec2"));
        testing::TestSession t;
        t.session.appDir = appDir.path();
        t.session.options.basicCalcModel = c.basicModel;
        t.session.options.autoCalcModel = c.autoModel;
        t.session.design = testing::threeElementCheck();
        OptimiseRequest request;
        request.goal = c.goal;
        const LineSearchResult result = runSingleGoalSearch(t.session, request);

        EXPECT_EQ(result.status, LineSearchResult::Status::Done);
        EXPECT_TRUE(t.ui.messages.empty()) << t.ui.messages.front().text;
        EXPECT_GT(result.final, result.initial + 0.5f);
        EXPECT_EQ(t.session.design.elementLength[3], result.variable);
        EXPECT_NE(result.variable, testing::threeElementCheck().elementLength[3]);
        EXPECT_TRUE(t.session.designDirty);
        if (c.goal == OptimiseGoal::Gain) {
            // The last engine run was at the final value, and its results stay.
            EXPECT_EQ(t.session.design.lastModelName, "Nec 2");
            EXPECT_EQ(t.session.design.gainDb, result.final);
        } else {
            EXPECT_EQ(analyseLobes(t.session.patterns.of(ModelKind::Nec2).e, 60).strongest,
                      result.final);
            EXPECT_EQ(t.session.design.lastModelName, "Classic");
        }
    }
}

}  // namespace
}  // namespace quelmar
