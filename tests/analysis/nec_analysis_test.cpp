// NEC 2 patterns, sweeps and overall responses with the real engine program and nec2c, and with
// stand-in engines that fail in chosen ways.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>

#include "analysis/frequency_band.h"
#include "analysis/matched_impedance.h"
#include "commands/pattern_calculation.h"
#include "commands/sweep_calculation.h"
#include "design/design_checks.h"
#include "support/programs.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace quelmar {
namespace {

using testing::binDir;
using testing::readFileText;
using testing::runProgram;
using testing::TempDir;
using testing::TestSession;
using testing::writeScript;

// Fixture for the NEC 2 tests. Each test gets its own temporary app directory and a session whose
// appDir points at it, holding the design built by yagiDesign(5). The tests put an engine named
// lumnec2 into that directory, either the real one or a script.
class NecAnalysisTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.session.appDir = appDir.path();
        t.session.design = testing::yagiDesign(5);
    }
    // create_symlink throws if lumnec2 already exists in appDir, so a test links the real engine
    // once, or removes the link first as the two-plane failure test does.
    void useRealEngine() {
        std::filesystem::create_symlink(binDir() + "lumnec2", appDir.file("lumnec2"));
    }
    // An engine that writes the given output file and exits 0.
    void useEngineWriting(const std::string& output) {
        // The output is pasted between the single quotes of a printf, so a "\\r\\n" in the C++
        // source reaches printf as \r\n and is written as CR LF. The script ignores the deck it is
        // given, so every run reads the same canned sxoutfil.txt.
        writeScript(appDir, "lumnec2", "printf '" + output + "' > sxoutfil.txt");
    }
    std::vector<std::string> messages() const { return t.ui.messageTexts(); }

    TempDir appDir;
    TestSession t;
};

// The TOTAL power gain column (dBi) of nec2c's radiation-pattern table, row by row.
std::vector<double> necTotalGains(const std::string& output) {
    // Finds the "RADIATION PATTERNS" heading, then the first "DEGREES" after it, and reads from
    // the line after that one. Each row gives its fifth whitespace-separated field. The first row
    // without five readable fields, such as a blank line or the end of the text, ends the table.
    // Without the heading the result is empty, which the caller's check for 241 rows then reports.
    std::vector<double> gains;
    size_t table = output.find("RADIATION PATTERNS");
    if (table == std::string::npos) return gains;
    size_t header = output.find("DEGREES", table);
    std::istringstream lines(output.substr(output.find('\n', header) + 1));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string theta, phi, vertical, horizontal, total;
        if (!(fields >> theta >> phi >> vertical >> horizontal >> total)) break;
        gains.push_back(std::stod(total));
    }
    return gains;
}

// For each plane choice (0 is E and 1 is H, going by the arrays compared), runs the pattern
// command. It then runs nec2c itself on the deck the command left in appDir and requires the
// session's levels to be nec2c's TOTAL gains shifted so that forward is 60 and floored at 0.
TEST_F(NecAnalysisTest, PatternIsNec2csOwnTableForTheSameDeck) {
    useRealEngine();
    for (int16_t plane : {0, 1}) {
        SCOPED_TRACE(plane);
        t.session.options.patternPlanes = plane;
        ASSERT_TRUE(computePattern(t.session, ModelKind::Nec2))
            << ::testing::PrintToString(messages());

        TempDir own;
        std::filesystem::copy_file(appDir.file("sxinfil.nec"), own.file("deck.nec"));
        auto nec2c = runProgram("/usr/bin/nec2c", {"-ideck.nec", "-odeck.out"}, own.path());
        ASSERT_EQ(nec2c.status, 0) << nec2c.output;
        const std::vector<double> gains = necTotalGains(readFileText(own.file("deck.out")));
        // Rows are pi/240 apart, so row 240 is 180 degrees, straight back; it is used below as the
        // back level for front-to-back.
        ASSERT_EQ(gains.size(), 241u);

        const PatternState& p = t.session.patterns;
        const PatternArray& array = plane == 0 ? p.of(ModelKind::Nec2).e : p.of(ModelKind::Nec2).h;
        double width = 0;
        for (int j = 0; j < kPatternDirections; ++j) {
            // For example, a forward gain of 10.2 dBi and a row at 7.2 dBi give 57, exactly 3 dB
            // down; a row more than 60 dB below forward is floored to 0.
            const double expected = std::max(0.0, gains[j] + 60 - gains[0]);
            EXPECT_NEAR(array[j], expected, 1e-4) << j;
            // The first row at or below 57 sets the beamwidth to twice its angle: row j lies at
            // j*pi/240, so the width is j*pi/120, and row 40 gives pi/3, which is 60 degrees.
            if (width == 0 && expected <= 57) width = j * std::numbers::pi / 120;
        }
        EXPECT_GT(width, 0);
        EXPECT_NEAR(
            plane == 0 ? p.of(ModelKind::Nec2).beamwidthE : p.of(ModelKind::Nec2).beamwidthH, width,
            1e-6);
        EXPECT_EQ(plane == 0 ? p.of(ModelKind::Nec2).beamwidthH : p.of(ModelKind::Nec2).beamwidthE,
                  0);  // the plane not run

        // The forward gain is the engine's dBi figure, whatever the options show.
        const DesignRecord& d = t.session.design;
        // gainDb is a float, so the engine figure is cast to float before comparing.
        EXPECT_FLOAT_EQ(d.gainDb, static_cast<float>(gains[0]));
        EXPECT_NEAR(d.frontToBackDb, gains[0] - gains[240], 1e-4);
        EXPECT_EQ(d.lastModelName, "Nec 2");
        // The segment count is kept as text with a leading blank.
        EXPECT_EQ(d.lastSegments, " 21");
    }
    // Checked once, after both planes, so neither run may have posted any message.
    EXPECT_TRUE(messages().empty());
}

// When no row reaches 57, the command returns false, posts nothing and leaves lastModelName at
// "NONE".
TEST_F(NecAnalysisTest, PatternThatNeverFallsThreeDbIsNoPatternAndNoMessage) {
    useRealEngine();
    // Two elements far too short for 144.1 MHz: the H-plane stays within 0.3 dB all round.
    t.session.design = testing::twoElementDesign();
    t.session.options.patternPlanes = 1;
    EXPECT_FALSE(computePattern(t.session, ModelKind::Nec2));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(t.session.design.lastModelName, "NONE");
}

TEST_F(NecAnalysisTest, PatternFromAnEngineOutputThatFails) {
    struct Case {
        const char* output;
        std::vector<std::string> messages;
    };
    // The second output has only four lines. The command reads enough of it to set zinReal to 50
    // and gainDb to 7.5 (checked after the loop), but no pattern, and it then reports the deck.
    const Case cases[] = {
        {"", {}},  // empty: silent
        {"50,-3\\r\\n99\\r\\n7.5\\r\\n7.4\\r\\n",
         {"Problem with Nec 2 Check Data file SXINFIL.NEC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        t.ui.messages.clear();
        // Presetting e to 33 makes any partial write visible at index 5.
        t.session.patterns.of(ModelKind::Nec2).e.fill(33);
        useEngineWriting(c.output);
        EXPECT_FALSE(computePattern(t.session, ModelKind::Nec2));
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(t.session.patterns.of(ModelKind::Nec2).e[5], 33);  // nothing half-read
    }
    // Values read before the failure stay in the design even though the command returned false.
    EXPECT_FLOAT_EQ(t.session.design.zinReal, 50);  // what was read stays
    EXPECT_FLOAT_EQ(t.session.design.gainDb, 7.5f);
}

TEST_F(NecAnalysisTest, AnEngineFailureOnBothPlanesIsToldOnce) {
    // 21 segments of the 0.5 m reflector are 0.32 wavelength long at 4 GHz: the engine refuses.
    useRealEngine();
    t.session.design = testing::twoElementDesign();
    t.session.design.frequencyMHz = 4000;
    t.session.options.patternPlanes = 2;
    // Planes 2 asks for both E and H. The engine's refusal yields one message here, while the
    // damaged output below yields one message per plane.
    EXPECT_FALSE(computePattern(t.session, ModelKind::Nec2));
    EXPECT_EQ(messages(), std::vector<std::string>{"Nec 2 Returned Error no.  4"});

    // The engine's output that is damaged on the E plane does not stop the H plane's run.
    t.ui.messages.clear();
    // The link is removed so the name lumnec2 in appDir is free for the scripted engine.
    std::filesystem::remove(appDir.file("lumnec2"));  // the link to the real engine
    useEngineWriting("50,-3\\r\\n99\\r\\n7.5\\r\\n7.4\\r\\n");
    EXPECT_FALSE(computePattern(t.session, ModelKind::Nec2));
    EXPECT_EQ(messages(),
              std::vector<std::string>(2, "Problem with Nec 2 Check Data file SXINFIL.NEC"));
}

// Each case spoils one thing in a fresh, valid design. Every command that uses that input must
// refuse with the same message, leave gainDb untouched and write no sxinfil.nec.
TEST_F(NecAnalysisTest, InputTheModelsRefuseWritesNoDeckAndChangesNothing) {
    struct Case {
        const char* what;
        void (*spoil)(Session&);
        std::string message;
    };
    const Case cases[] = {
        {"positions out of order",
         [](Session& s) { s.design.elementSpacing[3] = s.design.elementSpacing[2]; },
         " Spacings  2 and  3 are the same, this is not allowed. !"},
        {"a band from below 0 MHz", [](Session& s) { s.sweep.sweepFromMHz = -4; },
         kBadDesignFrequency},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh TestSession per case keeps each case's messages apart. Only appDir is shared,
        // and nothing else in this test writes a deck there.
        TestSession fresh;
        fresh.session.appDir = appDir.path();
        fresh.session.design = testing::yagiDesign(5);
        fresh.session.design.gainDb = 5;
        fresh.session.design.lineImpedance = 50;
        fresh.session.design.matchType = "NONE";
        fresh.session.sweep.sweepFromMHz = 144;
        fresh.session.sweep.sweepToMHz = 148;
        c.spoil(fresh.session);
        // A bad sweep start matters only to the band commands, so the pattern is not run for it
        // and two messages are expected instead of three.
        const bool bandOnly = c.message == kBadDesignFrequency;
        if (!bandOnly) {
            EXPECT_FALSE(computePattern(fresh.session, ModelKind::Nec2));
        }
        EXPECT_FALSE(sweepWith(fresh.session, ModelKind::Nec2, false));
        EXPECT_FALSE(overallWith(fresh.session, ModelKind::Nec2, false));
        EXPECT_EQ(fresh.ui.messageTexts(), std::vector<std::string>(bandOnly ? 2 : 3, c.message));
        EXPECT_FALSE(std::filesystem::exists(appDir.file("sxinfil.nec")));
        EXPECT_EQ(fresh.session.design.gainDb, 5);
    }
}

// Sweeps the band twice, with gains in dBd and then in dBi. Front-to-back is a difference of two
// gains, so it must be identical in both runs, while each gain differs by the 2.15 dB between the
// two references.
TEST_F(NecAnalysisTest, SweepGivesTheSameFrontToBackInDbdAndDbi) {
    useRealEngine();
    t.session.sweep.sweepFromMHz = 144;
    t.session.sweep.sweepToMHz = 148;
    SweepState dbd;
    for (int16_t dbi : {0, 1}) {
        t.session.options.gainInDbi = dbi;
        ASSERT_TRUE(sweepWith(t.session, ModelKind::Nec2, false))
            << ::testing::PrintToString(messages());
        // Copies the whole sweep after the dBd run, before the dBi run overwrites it.
        if (dbi == 0) dbd = t.session.sweep;
    }
    const SweepState& s = t.session.sweep;
    for (int i = 0; i < kSweepPoints; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.of(ModelKind::Nec2).frontToBack[i], dbd.of(ModelKind::Nec2).frontToBack[i]);
        EXPECT_NEAR(s.of(ModelKind::Nec2).gain[i] - dbd.of(ModelKind::Nec2).gain[i], 2.15, 1e-5);
        EXPECT_GT(s.of(ModelKind::Nec2).zinReal[i], 0);
        EXPECT_NEAR(s.of(ModelKind::Nec2).efficiency[i], 100, 0.01);  // lossless wires
    }
    // Index kSweepPoints is the first slot past the swept points; it must stay 0.
    EXPECT_EQ(s.of(ModelKind::Nec2).gain[kSweepPoints], 0);  // spare slots stay
    // The deck asks for 51 frequencies from 144 MHz in 0.08 MHz steps: 144 + 50 × 0.08 = 148, the
    // sweep's end.
    EXPECT_NE(readFileText(appDir.file("sxinfil.nec")).find("FR 0  51 0 0  144.   .08"),
              std::string::npos);

    // The overall response over the same band reads the same impedances.
    t.session.design.lineImpedance = 50;
    t.session.design.matchType = "NONE";
    // The overall response must give, at the first, middle and last points, the VSWR that
    // mismatchOf computes from the sweep's own impedances on a 50 ohm line.
    ASSERT_TRUE(overallWith(t.session, ModelKind::Nec2, false));
    for (int i : {0, 25, 50}) {
        const auto mismatch =
            mismatchOf({s.of(ModelKind::Nec2).zinReal[i], s.of(ModelKind::Nec2).zinImag[i]}, 50);
        EXPECT_FLOAT_EQ(s.of(ModelKind::Nec2).vswr[i], mismatch->vswr) << i;
    }
}

TEST_F(NecAnalysisTest, SweepFromAnEngineOutputThatFallsShort) {
    useEngineWriting("50,-3\\r\\n99\\r\\n7.5\\r\\n7.4\\r\\n");  // one frequency of 51
    t.session.sweep.sweepFromMHz = 144;
    t.session.sweep.sweepToMHz = 148;
    t.session.design.lineImpedance = 50;
    // A copy taken before the runs: after both failures the gain and vswr arrays must still equal
    // it.
    const SweepState before = t.session.sweep;
    EXPECT_FALSE(sweepWith(t.session, ModelKind::Nec2, false));
    EXPECT_FALSE(overallWith(t.session, ModelKind::Nec2, false));
    // One message comes from each command.
    EXPECT_EQ(messages(), std::vector<std::string>(2,
                                                   "Problem with Nec 2 Check Data file "
                                                   "SXINFIL.NEC"));
    EXPECT_EQ(t.session.sweep.of(ModelKind::Nec2).gain, before.of(ModelKind::Nec2).gain);
    EXPECT_EQ(t.session.sweep.of(ModelKind::Nec2).vswr, before.of(ModelKind::Nec2).vswr);
}

}  // namespace
}  // namespace quelmar
