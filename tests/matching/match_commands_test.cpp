#include "commands/match_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "commands/calculation_driver.h"
#include "design/match_kind.h"
#include "design/model_kind.h"
#include "support/programs.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace quelmar {
namespace {

using testing::TestSession;
using testing::yagiDesign;

// The 5-element 144 MHz design with its driven element cut to the given length: 0.96 m gives
// about 12.5 - j18 ohms, 1.0 m about 15.4 + j16 ohms (Classic, single precision).
DesignRecord designWithDriven(float length, float lineImpedance = 50) {
    DesignRecord d = yagiDesign(5);
    d.elementLength[2] = length;
    d.lineImpedance = lineImpedance;
    d.matchParam1 = 0.3f;  // an earlier arm length
    return d;
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(MatchCommands, EveryKindStoresItsMatchOnARealDesign) {
    struct Case {
        MatchKind kind;
        float drivenLength;
        float lineImpedance;
    };
    const Case cases[] = {
        {MatchKind::Capacitor, 1.0f, 50}, {MatchKind::Inductor, 0.96f, 50},
        {MatchKind::Hairpin, 0.96f, 50},  {MatchKind::Gamma, 0.96f, 50},
        {MatchKind::GammaNoC, 0.96f, 50}, {MatchKind::Tee, 1.0f, 50},
        {MatchKind::TeeNoC, 0.96f, 200},  {MatchKind::Omega, 1.0f, 50},
        {MatchKind::Folded, 1.0f, 50},    {MatchKind::Direct, 1.0f, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(matchTypeKeyword(c.kind));
        TestSession t;
        t.session.design = designWithDriven(c.drivenLength, c.lineImpedance);
        t.session.design.elementDiameter[2] = 0.0060001f;  // to be given back bit for bit
        applyMatchFieldDefaults(t.session.design, c.kind);
        const MatchResult result = runMatchCalculator(t.session, c.kind);
        const DesignRecord& d = t.session.design;
        EXPECT_TRUE(t.ui.messages.empty()) << t.ui.messages.front().text;
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(d.matchType, matchTypeKeyword(c.kind));
        EXPECT_GE(result.vswr, 1);
        EXPECT_EQ(result.suggestedReactance != 0, suggestsReactance(c.kind));
        EXPECT_GT(t.ui.refreshCount, 0);
        EXPECT_TRUE(sameBits(d.elementDiameter[2], 0.0060001f));
        EXPECT_EQ(d.lastModelName, "Classic");
        // A stored match is a change to save; the same match found again is none.
        EXPECT_TRUE(t.session.designDirty);
        t.session.designDirty = false;
        runMatchCalculator(t.session, c.kind);
        EXPECT_FALSE(t.session.designDirty);
    }
}

// The matcher asks the model the basic calculation uses for the antenna's impedance, Fast MoM
// as well; its figures differ from Classic's, so only kinds that match either are tried.
TEST(MatchCommands, MatchesWorkThroughFastMoM) {
    for (MatchKind kind : {MatchKind::Gamma, MatchKind::Tee, MatchKind::Hairpin,
                           MatchKind::Inductor, MatchKind::Direct}) {
        SCOPED_TRACE(matchTypeKeyword(kind));
        TestSession t;
        t.session.options.basicCalcModel = choiceOfModel(ModelKind::Mom);
        t.session.design = designWithDriven(kind == MatchKind::Tee ? 1.0f : 0.96f);
        applyMatchFieldDefaults(t.session.design, kind);
        const MatchResult result = runMatchCalculator(t.session, kind);
        EXPECT_TRUE(t.ui.messages.empty()) << t.ui.messages.front().text;
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(t.session.design.matchType, matchTypeKeyword(kind));
        EXPECT_EQ(t.session.design.lastModelName, "Fast MoM");
        EXPECT_GE(result.vswr, 1);
    }
}

// A rod match computes the antenna with the arm in place: once it has settled, one more basic
// calculation with the stored match gives what the last pass worked with, near enough for the
// arm to stay within the settling step.
TEST(MatchCommands, SettledRodMatchAgreesWithTheDesignItLeaves) {
    for (MatchKind kind : {MatchKind::Gamma, MatchKind::Tee, MatchKind::Folded}) {
        SCOPED_TRACE(matchTypeKeyword(kind));
        TestSession t;
        t.session.design = designWithDriven(kind == MatchKind::Gamma ? 0.96f : 1.0f);
        applyMatchFieldDefaults(t.session.design, kind);
        ASSERT_TRUE(runMatchCalculator(t.session, kind).complete);
        const DesignRecord settled = t.session.design;

        const MatchOutcome again =
            calculateMatch(kind, matchInputsOf(settled), [&t](const MatchTrial&) {
                runBasicCalculation(t.session);
                return std::optional<AntennaImpedance>(
                    AntennaImpedance{t.session.design.zinReal, t.session.design.zinImag});
            });
        ASSERT_TRUE(again.complete);
        if (kind == MatchKind::Folded) {
            EXPECT_NEAR(*again.fields.matchParam3, settled.matchParam3, 0.0001);
        } else {
            EXPECT_NEAR(*again.fields.matchParam1, settled.matchParam1, 0.01);
        }
        EXPECT_NEAR(*again.fields.matchParam4, settled.matchParam4, 0.05 * settled.matchParam4);
    }
}

TEST(MatchCommands, RefusalsShowOneMessageAndLeaveNoMatch) {
    struct Case {
        const char* name;
        MatchKind kind;
        float drivenLength;
        const char* message;
        const char* matchType;
        float vswr;
    };
    const Case cases[] = {
        {"capacitor on a capacitive antenna", MatchKind::Capacitor, 0.96f, kNeedsPositiveReactance,
         "", 0},
        {"gamma without C on an inductive antenna", MatchKind::GammaNoC, 1.0f,
         kNeedsCapacitiveAntenna, "", 0},
        {"folded on a capacitive antenna", MatchKind::Folded, 0.96f, kTooMuchCapacitance, "", 0},
        // The gamma's arm runs past 3/8 of the element: the pass's values stay, with its ratio.
        {"gamma on an inductive antenna", MatchKind::Gamma, 1.0f, kMatchNotPossible, "GAMMA", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSession t;
        t.session.design = designWithDriven(c.drivenLength);
        t.session.design.matchType = "HAIRPIN";  // an earlier match
        applyMatchFieldDefaults(t.session.design, c.kind);
        const MatchResult result = runMatchCalculator(t.session, c.kind);
        EXPECT_EQ(t.ui.messageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(t.session.design.matchType, c.matchType);
        EXPECT_EQ(result.vswr, c.vswr);
        EXPECT_FALSE(result.complete);
        EXPECT_TRUE(t.session.designDirty);  // the earlier match is gone
    }
}

TEST(MatchCommands, ADesignTheModelRefusesGivesOnlyTheModelsMessage) {
    TestSession one;
    one.session.design = designWithDriven(0.96f);
    one.session.design.elementCount = 1;
    for (MatchKind kind : {MatchKind::Gamma, MatchKind::Direct}) {
        EXPECT_EQ(runMatchCalculator(one.session, kind).vswr, 0);
    }
    EXPECT_EQ(one.ui.messageTexts(),
              (std::vector<std::string>{"Insufficient Data", "Insufficient Data"}));

    // Spacings out of order keep the results of the last calculation, which must not be
    // matched as if they were this design's.
    for (MatchKind kind : {MatchKind::Capacitor, MatchKind::Tee, MatchKind::Direct}) {
        TestSession t;
        t.session.design = designWithDriven(1.0f);
        t.session.design.elementSpacing[3] = t.session.design.elementSpacing[2];
        t.session.design.zinReal = 42;
        t.session.design.zinImag = 10;
        t.session.design.lastModelName = "Classic";
        applyMatchFieldDefaults(t.session.design, kind);
        const MatchResult result = runMatchCalculator(t.session, kind);
        ASSERT_EQ(t.ui.messages.size(), 1u);
        EXPECT_NE(t.ui.messages[0].text.find("Spacings"), std::string::npos);
        EXPECT_EQ(result.vswr, 0);
        EXPECT_EQ(t.session.design.matchType, "");
        EXPECT_EQ(t.session.design.zinReal, 42);
        // Only the tee changed what the file keeps: its first arm length.
        EXPECT_EQ(t.session.designDirty, kind == MatchKind::Tee);
    }
}

TEST(MatchCommands, DefaultsFillOnlyEmptyFields) {
    DesignRecord rod = startUpDesign();
    rod.elementLength[2] = 0.5f;
    rod.elementDiameter[2] = 0.02f;
    applyMatchFieldDefaults(rod, MatchKind::Omega);
    EXPECT_EQ(rod.lineImpedance, 50);
    EXPECT_NEAR(rod.matchParam3, 0.0066667, 1e-7);
    // 0.5 / 70 is closer than 10 mm + 3.33 mm + 1 mm, so the least spacing is added.
    EXPECT_NEAR(rod.matchParam2, 0.0071429 + 0.0143333, 1e-6);
    EXPECT_EQ(rod.matchParam5, 10);

    DesignRecord hairpin = startUpDesign();
    hairpin.lineImpedance = 75;
    hairpin.matchParam2 = 0.03f;
    applyMatchFieldDefaults(hairpin, MatchKind::Hairpin);
    EXPECT_EQ(hairpin.lineImpedance, 75);
    EXPECT_EQ(hairpin.matchParam2, 0.03f);
    EXPECT_EQ(hairpin.matchParam3, 0.001f);

    DesignRecord capacitor = startUpDesign();
    applyMatchFieldDefaults(capacitor, MatchKind::Capacitor);
    EXPECT_EQ(capacitor.lineImpedance, 50);
    EXPECT_EQ(capacitor.matchParam2, 0);
    EXPECT_EQ(capacitor.matchParam3, 0);
}

TEST(MatchCommands, DirectConnectionThroughTheNecEngine) {
    testing::TempDir appDir;
    std::filesystem::create_symlink(testing::binDir() + "lumnec2", appDir.file("lumnec2"));
    TestSession t;
    t.session.appDir = appDir.path();
    t.session.options.basicCalcModel = 1;
    t.session.design = testing::twoElementDesign();
    t.session.design.lineImpedance = 50;
    const MatchResult result = directConnection(t.session);
    EXPECT_TRUE(t.ui.messages.empty()) << t.ui.messages.front().text;
    EXPECT_EQ(t.session.design.lastModelName, "Nec 2");
    EXPECT_EQ(t.session.design.matchType, "Direct Connection");
    const auto expected = standingWaveRatio(t.session.design.zinReal, t.session.design.zinImag, 50);
    ASSERT_TRUE(expected);
    EXPECT_EQ(result.vswr, *expected);
    EXPECT_GT(result.vswr, 10);  // about 9.9 - j470 ohms
}

}  // namespace
}  // namespace quelmar
