/*
 * Runs the plot commands against a scripted user interface and checks which plots they show, by
 * tag and in order, which messages they raise and what they leave in the design. Each session gets
 * a five-element Yagi on a 50 ohm line with no match, and an empty temporary folder as its
 * application folder, so every NEC 2 calculation fails and only the Classic model can succeed.
 * Prompt answers come from a scripted list, and a prompt with no answer left acts as a cancel.
 */
#include "commands/plot_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sample_designs.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace quelmar {
namespace {

using testing::TestSession;

struct CommandSession : TestSession {
    CommandSession() {
        session.appDir = folder.path();  // holds no engine: every NEC 2 run fails
        session.design = testing::yagiDesign(5);
        session.design.lineImpedance = 50;
        session.design.matchType = "NONE";
    }
    // Tags of the shown plots in the order shown; a plot drawn twice appears twice.
    std::vector<std::string> tags() const {
        std::vector<std::string> shown;
        for (const auto& plot : ui.shownPlots)
            shown.push_back(plot.tag);
        return shown;
    }
    // Members are constructed before the constructor body runs, so this path is ready when the
    // body reads it.
    testing::TempDir folder;
};

TEST(PlotCommands, PatternDrawsThePlotOfTheGraphStyleAndClearsTheGain) {
    // Styles 0 and 1 both draw the polar plot; only 2 draws the linear one.
    const struct {
        int16_t graphStyle;
        const char* tag;
    } cases[] = {{0, "POLAR"}, {1, "POLAR"}, {2, "LINEAR"}};
    for (const auto& c : cases) {
        // A fresh session for each case, so the plots of an earlier case do not pile up in the
        // shown list.
        CommandSession t;
        t.session.options.graphStyle = c.graphStyle;
        calculatePattern(t.session);
        EXPECT_EQ(t.tags(), std::vector<std::string>{c.tag});
        // The pattern command resets the gain to 0 and does not refresh the main display, yet
        // still stores a positive Classic E-plane beamwidth.
        EXPECT_EQ(t.session.design.gainDb, 0);
        EXPECT_EQ(t.ui.refreshCount, 0);
        EXPECT_GT(t.session.patterns.of(ModelKind::Classic).beamwidthE, 0);
    }
}

TEST(PlotCommands, NoPlotUnlessEveryCalculationSucceeded) {
    {
        CommandSession t;  // both models: the Classic one runs, the NEC 2 one fails
        t.session.options.patternCalcModel = 2;
        calculatePattern(t.session);
        EXPECT_TRUE(t.ui.shownPlots.empty());
        EXPECT_GT(t.session.patterns.of(ModelKind::Classic).beamwidthE, 0);
        // The last message is the NEC 2 failure, error -1, and no plot is shown even though the
        // Classic pattern was computed.
        ASSERT_FALSE(t.ui.messages.empty());
        EXPECT_EQ(t.ui.messages.back().text, "Nec 2 Returned Error no. -1");
        EXPECT_EQ(t.session.design.gainDb, 0);
    }
    {
        CommandSession t;
        // A single element is refused with one message and no plot.
        t.session.design.elementCount = 1;
        calculatePattern(t.session);
        EXPECT_EQ(t.ui.messageTexts(), std::vector<std::string>{"Insufficient Data"});
        EXPECT_TRUE(t.ui.shownPlots.empty());
    }
    {
        CommandSession t;  // both models over one band, asked once; the NEC 2 sweep fails
        t.session.options.sweepCalcModel = 2;
        t.ui.promptAnswers = {"144", "148"};
        calculateSweep(t.session);
        // Two prompts, one for each band edge, serve both models.
        EXPECT_EQ(t.ui.prompts.size(), 2u);
        ASSERT_FALSE(t.ui.messages.empty());
        EXPECT_EQ(t.ui.messages.back().text, "Nec 2 Returned Error no. -1");
        EXPECT_TRUE(t.ui.shownPlots.empty());
    }
    {
        CommandSession t;  // a cancelled band
        // No scripted answers, so the first prompt is cancelled: no plot and no message.
        calculateSweep(t.session);
        EXPECT_TRUE(t.ui.shownPlots.empty());
        EXPECT_TRUE(t.ui.messages.empty());
    }
}

TEST(PlotCommands, SweepAndOverallDrawTheirPlots) {
    CommandSession t;
    t.ui.promptAnswers = {"144", "148"};
    calculateSweep(t.session);
    EXPECT_EQ(t.tags(), std::vector<std::string>{"SWEEP"});
    EXPECT_EQ(t.session.sweep.sweepToMHz, 148);

    t.ui.promptAnswers = {"144", "146"};
    // Cleared so the check below shows that the overall command calculated the design again.
    t.session.design.gainDb = 0;
    const int refreshed = t.ui.refreshCount;
    calculateOverall(t.session);
    EXPECT_EQ(t.tags(), (std::vector<std::string>{"SWEEP", "OVERALL"}));
    // Afterwards the design is calculated at its own frequency and shown.
    EXPECT_EQ(t.session.design.frequencyMHz, 144);
    EXPECT_NE(t.session.design.gainDb, 0);
    EXPECT_GT(t.ui.refreshCount, refreshed);

    t.session.design.gainDb = 0;
    // No answers remain, so the band prompt is cancelled.
    calculateOverall(t.session);  // cancelled: no plot, but still calculated
    EXPECT_EQ(t.ui.shownPlots.size(), 2u);
    EXPECT_NE(t.session.design.gainDb, 0);
    EXPECT_TRUE(t.ui.messages.empty());
}

}  // namespace
}  // namespace quelmar
