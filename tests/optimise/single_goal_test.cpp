// The Gain, Front to Back, Pattern and Resonate commands on real Classic calculations, with the
// dialog and the prompts scripted.
#include "commands/single_goal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "analysis/lobe_analysis.h"
#include "commands/calculation_driver.h"
#include "commands/pattern_calculation.h"
#include "design/design_checks.h"
#include "design/number_forms.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "windows/auto_optimise_model.h"

namespace quelmar {
namespace {

using testing::TestSession;
using testing::threeElementCheck;

// Plays the user's part in AutoOptimiseWindow.
class ScriptedAutoOptimise : public AutoOptimiseDialog {
  public:
    explicit ScriptedAutoOptimise(std::function<void(AutoOptimiseModel&)> act)
        : act_(std::move(act)) {}
    void runModal(AutoOptimiseModel& model) override {
        ++shown;
        act_(model);
    }
    int shown = 0;

  private:
    std::function<void(AutoOptimiseModel&)> act_;
};

// Chooses an entry and a length or spacing, then presses Go.
std::function<void(AutoOptimiseModel&)> goWith(int entry, bool spacing, UserInterface& ui) {
    return [entry, spacing, &ui](AutoOptimiseModel& m) {
        m.selectedEntry = entry;
        m.varySpacing = spacing;
        m.go(ui);
    };
}

// The design's results as a calculation of the design as it stands gives them.
DesignRecord calculated(const DesignRecord& design) {
    TestSession t;
    t.session.design = design;
    runBasicCalculation(t.session);
    return t.session.design;
}

TEST(AutoOptimiseModel, OpensWithTheGoalsCaptionAndEveryElementOnce) {
    struct Case {
        OptimiseGoal goal;
        const char* caption;
        bool patternFrames;
    };
    const Case cases[] = {
        {OptimiseGoal::Gain, "Gain Optimisation", false},
        {OptimiseGoal::FrontToBack, "Front to Back Optimisation", false},
        {OptimiseGoal::Pattern, "Pattern Optimisation", true},
    };
    for (const Case& c : cases) {
        AutoOptimiseModel model(testing::yagiDesign(24), c.goal);
        EXPECT_EQ(model.caption(), c.caption);
        EXPECT_EQ(model.patternFramesShown(), c.patternFrames);
        const auto& entries = model.elementEntries();
        ASSERT_EQ(entries.size(), 24u);
        EXPECT_EQ(entries[0], "Ref.    ");
        EXPECT_EQ(entries[1], "Drv.    ");
        EXPECT_EQ(entries[2], "1D      ");
        EXPECT_EQ(entries[23], "22D     ");
        // The first director, its length, the E-plane and the strongest sidelobe.
        const OptimiseRequest r = model.request();
        EXPECT_EQ(r.goal, c.goal);
        EXPECT_EQ(r.element, 3);
        EXPECT_EQ(r.vary, VaryWhat::Length);
        EXPECT_EQ(r.planeLetter, "E");
        EXPECT_EQ(r.selector, "M");
        EXPECT_EQ(model.tag(), "");
    }
    // Two elements have no director: the driven element is chosen.
    EXPECT_EQ(AutoOptimiseModel(testing::twoElementCheck(), OptimiseGoal::Gain).request().element,
              2);
}

TEST(AutoOptimiseModel, ReflectorSpacingIsRefusedAndTheDialogStays) {
    TestSession t;
    AutoOptimiseModel model(threeElementCheck(), OptimiseGoal::Pattern);
    model.selectedEntry = 0;
    model.varySpacing = true;
    EXPECT_FALSE(model.go(t.ui));
    EXPECT_EQ(t.ui.messageTexts(),
              std::vector<std::string>{"Can't vary Reflector Spacing, try again"});
    EXPECT_EQ(model.tag(), "");

    model.selectedEntry = 1;
    model.hPlane = true;
    model.averageSidelobe = true;
    EXPECT_TRUE(model.go(t.ui));
    EXPECT_EQ(model.tag(), "GO");
    const OptimiseRequest r = model.request();
    EXPECT_EQ(r.element, 2);
    EXPECT_EQ(r.vary, VaryWhat::Spacing);
    EXPECT_EQ(r.planeLetter, "H");
    EXPECT_EQ(r.selector, "S");
}

TEST(SingleGoal, CancelOrTooFewElementsChangeNothing) {
    using Command = void (*)(Session&, AutoOptimiseDialog&);
    for (Command command : {&optimiseGain, &optimiseFrontToBack, &optimisePattern}) {
        for (bool closedWithoutCancel : {false, true}) {
            TestSession t;
            t.session.design = calculated(threeElementCheck());
            const DesignRecord before = t.session.design;
            ScriptedAutoOptimise dialog([&](AutoOptimiseModel& m) {
                m.selectedEntry = 1;
                if (!closedWithoutCancel) m.cancel();
            });
            command(t.session, dialog);
            EXPECT_EQ(dialog.shown, 1);
            EXPECT_TRUE(t.ui.messages.empty());
            EXPECT_TRUE(t.ui.busyChanges.empty());
            EXPECT_EQ(t.ui.refreshCount, 0);
            EXPECT_FALSE(t.session.designDirty);
            EXPECT_EQ(t.session.design.elementLength, before.elementLength);
            EXPECT_EQ(t.session.design.gainDb, before.gainDb);
        }
        TestSession one;
        one.session.design = threeElementCheck();
        one.session.design.elementCount = 1;
        ScriptedAutoOptimise dialog([](AutoOptimiseModel&) {});
        command(one.session, dialog);
        EXPECT_EQ(dialog.shown, 0);
        EXPECT_EQ(one.ui.messageTexts(), std::vector<std::string>{"Insufficient Data"});
    }
}

TEST(SingleGoal, GainAndFrontToBackImproveAThreeElementDesign) {
    struct Case {
        void (*command)(Session&, AutoOptimiseDialog&);
        float DesignRecord::*figure;
        bool spacing;
    };
    const Case cases[] = {
        {&optimiseGain, &DesignRecord::gainDb, false},
        {&optimiseGain, &DesignRecord::gainDb, true},
        {&optimiseFrontToBack, &DesignRecord::frontToBackDb, false},
    };
    for (const Case& c : cases) {
        TestSession t;
        t.session.design = threeElementCheck();
        const float initial = calculated(t.session.design).*c.figure;
        ScriptedAutoOptimise dialog(goWith(2, c.spacing, t.ui));
        c.command(t.session, dialog);

        const DesignRecord& d = t.session.design;
        const float final = d.*c.figure;
        EXPECT_GT(final, initial + 0.01f);
        EXPECT_NE(c.spacing ? d.elementSpacing[3] : d.elementLength[3],
                  c.spacing ? threeElementCheck().elementSpacing[3]
                            : threeElementCheck().elementLength[3]);
        // The results shown are those of the design as it now stands.
        EXPECT_EQ(final, calculated(d).*c.figure);
        ASSERT_EQ(t.ui.messages.size(), 1u);
        EXPECT_EQ(t.ui.messages[0].text, " Initial value was " + plainForm(initial) + " dB now " +
                                             plainForm(final) + " dB ");
        EXPECT_EQ(t.ui.messages[0].title, "Quelmar Version 5.2");
        EXPECT_EQ(t.ui.busyChanges, (std::vector<bool>{true, false}));
        EXPECT_TRUE(t.session.designDirty);
    }
}

TEST(SingleGoal, PatternRaisesTheStrongestSidelobeFigureAndKeepsThePattern) {
    struct Case {
        DesignRecord design;
        int entry;
        std::string notes;
    };
    // The fourth director of the six-element design improves for 500 steps of 1 mm and more.
    const Case cases[] = {
        {threeElementCheck(), 2, ""},
        {testing::yagiDesign(6), 4,
         "\r\nThe search stopped after 500 steps of 1 mm in one direction."},
    };
    for (const Case& c : cases) {
        TestSession before;
        before.session.design = c.design;
        const float initial = patternSidelobeFigure(before.session, "E", "M");

        TestSession t;
        t.session.design = c.design;
        t.session.options.patternPlanes = 2;
        ScriptedAutoOptimise dialog(goWith(c.entry, false, t.ui));
        optimisePattern(t.session, dialog);

        // The pattern arrays hold the final design's pattern, and its basic results are shown.
        const float final = analyseLobes(t.session.patterns.of(ModelKind::Classic).e, 60).strongest;
        EXPECT_GT(final, initial + 0.5f);
        ASSERT_EQ(t.ui.messages.size(), 1u);
        EXPECT_EQ(t.ui.messages[0].text, " Initial value was " + plainForm(initial) +
                                             " dB down now " + plainForm(final) + " dB down" +
                                             c.notes);
        EXPECT_EQ(t.session.design.gainDb, calculated(t.session.design).gainDb);
        EXPECT_EQ(t.session.options.patternPlanes, 2);
        EXPECT_TRUE(t.session.designDirty);
    }
}

TEST(SingleGoal, ResonateReachesItsTarget) {
    for (float target : {0.0f, 25.0f, -40.0f}) {
        SCOPED_TRACE(target);
        TestSession t;
        t.session.design = threeElementCheck();
        resonateDrivenElement(t.session, target);
        EXPECT_NEAR(t.session.design.zinImag, target, 0.5);
        EXPECT_EQ(t.session.design.zinImag, calculated(t.session.design).zinImag);
        EXPECT_TRUE(t.ui.messages.empty());
        EXPECT_TRUE(t.ui.busyChanges.empty());
        EXPECT_TRUE(t.session.designDirty);
    }
}

TEST(SingleGoal, ResonateCommandAsksForTheTarget) {
    struct Case {
        std::optional<std::string> answer;
        bool resonates;
    };
    const Case cases[] = {{"12.5", true}, {"-9999", false}, {"", false}, {std::nullopt, false}};
    for (const Case& c : cases) {
        TestSession t;
        t.session.design = threeElementCheck();
        t.ui.promptAnswers.push_back(c.answer);
        resonateCommand(t.session);
        ASSERT_EQ(t.ui.prompts.size(), 1u);
        EXPECT_EQ(t.ui.prompts[0].prompt, "Approx. residual reactance (Ohms) : ");
        EXPECT_EQ(t.ui.prompts[0].title, "Resonate Driven Element");
        EXPECT_EQ(t.ui.prompts[0].defaultAnswer, "0.0");
        EXPECT_EQ(t.session.designDirty, c.resonates);
        if (c.resonates) {
            EXPECT_NEAR(t.session.design.zinImag, 12.5, 0.5);
        }
    }
}

TEST(SingleGoal, ARefusedStartChangesNothing) {
    TestSession t;
    t.session.design = threeElementCheck();
    t.session.design.elementSpacing[3] = 0.203f;  // 3 mm from element 2: 5 mm elements touch
    const DesignRecord before = t.session.design;
    ScriptedAutoOptimise dialog(goWith(2, false, t.ui));
    optimiseGain(t.session, dialog);
    EXPECT_EQ(t.ui.messageTexts(), std::vector<std::string>{*designInputFault(before)});
    EXPECT_EQ(t.session.design.elementLength, before.elementLength);
    EXPECT_FALSE(t.session.designDirty);
    EXPECT_EQ(t.ui.busyChanges, (std::vector<bool>{true, false}));
}

TEST(SingleGoal, AFailedEngineRunAbandonsTheSearch) {
    testing::TempDir noEngine;
    TestSession t;
    t.session.appDir = noEngine.path();
    t.session.options.basicCalcModel = 1;
    t.session.design = threeElementCheck();
    const DesignRecord before = t.session.design;
    OptimiseRequest request;
    request.goal = OptimiseGoal::Gain;
    auto result = runSingleGoalSearch(t.session, request);
    EXPECT_EQ(result.status, LineSearchResult::Status::Stopped);
    // The engine's failure is told once, then what became of the search.
    TestSession one;
    one.session.appDir = noEngine.path();
    one.session.options.basicCalcModel = 1;
    one.session.design = before;
    runBasicCalculation(one.session);
    std::vector<std::string> expected = one.ui.messageTexts();
    expected.push_back(kSearchAbandoned);
    EXPECT_EQ(t.ui.messageTexts(), expected);
    EXPECT_EQ(t.session.design.elementLength, before.elementLength);
    EXPECT_FALSE(t.session.designDirty);
}

}  // namespace
}  // namespace quelmar
