// Reading nec2c's printed output: genuine output of the solver, and that output damaged in the
// ways a solver run goes wrong.
#include "engine/solver_output.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/child_process.h"
#include "support/programs.h"
#include "support/temp_dir.h"

namespace quelmar {
namespace {

using testing::readFileText;
using testing::runProgram;
using testing::TempDir;

constexpr const char* kDeck =
    "CM NONE\nCE NONE\n"
    "GW 1 21 -0.25 0 0 0.25 0 0 0.0025\n"
    "GW 2 21 -0.24 0.15 0 0.24 0.15 0 0.0025\n"
    "GE 0\nPT -1\nEX 0 2 11 0 1 0\nFR 0 3 0 0 144 1\nRP 0 1 2 1000 90 90 1 180\nEN\n";

// nec2c's output for the deck (three frequencies, two pattern points each).
const std::string& solverText() {
    static const std::string text = [] {
        TempDir dir;
        dir.write("in.nec", kDeck);
        auto nec2c = findProgram("nec2c");
        EXPECT_TRUE(nec2c) << "nec2c is not installed";
        if (!nec2c) return std::string();
        EXPECT_EQ(runProgram(*nec2c, {"-i", "in.nec", "-o", "out.txt"}, dir.path()).status, 0);
        return readFileText(dir.file("out.txt"));
    }();
    return text;
}

std::string replaceFirst(std::string text, const std::string& pattern, const std::string& by) {
    return std::regex_replace(text, std::regex(pattern), by,
                              std::regex_constants::format_first_only);
}

TEST(SolverOutput, ReadsEveryFrequency) {
    SolverOutput output = readSolverOutput(solverText(), 3, 2, 2);
    ASSERT_EQ(output.problem, "");
    ASSERT_EQ(output.records.size(), 3u);
    EXPECT_EQ(output.records[0].efficiencyPercent, 100);
    for (const auto& record : output.records) {
        EXPECT_GT(record.zinReal, 0);
        EXPECT_LT(record.zinImag, 0);
        EXPECT_EQ(record.gainsDbi.size(), 2u);
    }
    EXPECT_NE(output.records[0].zinReal, output.records[2].zinReal);
}

TEST(SolverOutput, RefusesOutputItCannotBelieve) {
    const std::string& good = solverText();
    struct Damaged {
        const char* name;
        std::string text;
        int frequencies = 3;
        int points = 2;
    };
    const std::string impedance = R"((\n\s+2\s+32(\s+\S+){4}\s+)\S+(\s+)\S+)";
    const std::vector<Damaged> cases = {
        {"a frequency missing", good.substr(0, good.rfind("--------- FREQUENCY"))},
        {"more frequencies than asked", good, 2},
        {"NaN resistance", replaceFirst(good, impedance, "$1-nan$3-nan")},
        {"negative resistance", replaceFirst(good, impedance, "$1-3.3144E-04$3-2.2504E+01")},
        {"infinite reactance", replaceFirst(good, impedance, "$11.0E+00$3inf")},
        {"resistance beyond single precision",
         replaceFirst(good, impedance, "$17.85E+52$3-1.0E+01")},
        {"gain beyond single precision",
         replaceFirst(good, R"(\s-?\d+\.\d\d(\s+\d\.\d{4}\s))", " 4.0E+39$1")},
        {"no efficiency", replaceFirst(good, "EFFICIENCY", "EFFICACY")},
        {"efficiency above 100", replaceFirst(good, R"(=\s+100\.00 Percent)", "= 250.00 Percent")},
        {"a pattern point missing", good, 3, 3},
        {"no radiation",
         std::regex_replace(good, std::regex(R"(\s-?\d+\.\d\d(\s+\d\.\d{4}\s))"), " -999.99$1")},
        {"truncated in the pattern", good.substr(0, good.rfind("90.00    270.00"))},
        {"impedance of another wire", replaceFirst(good, R"(\n    2(    32 ))", "\n    1$1")},
        {"nothing at all", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool sameRequest = c.frequencies == 3 && c.points == 2;
        ASSERT_TRUE(!sameRequest || c.text != good) << "the damage did not happen";
        SolverOutput output = readSolverOutput(c.text, c.frequencies, c.points, 2);
        EXPECT_NE(output.problem, "");
        EXPECT_TRUE(output.records.empty());
    }
}

// What the engine makes of genuine solver output reaches the program as the solver printed it:
// every figure the single-precision value of the printed number.
TEST(SolverOutput, ReachesTheProgramThroughItsReader) {
    SolverOutput output = readSolverOutput(solverText(), 3, 2, 2);
    ASSERT_EQ(output.problem, "");
    EngineOutput read = readEngineOutput(engineOutputText(output.records), 3, 2);
    ASSERT_TRUE(read.complete);
    ASSERT_EQ(read.records.size(), 3u);
    for (size_t f = 0; f < 3; ++f) {
        const SolverRecord& written = output.records[f];
        const EngineRecord& back = read.records[f];
        EXPECT_EQ(back.zinReal, static_cast<float>(written.zinReal));
        EXPECT_EQ(back.zinImag, static_cast<float>(written.zinImag));
        EXPECT_EQ(back.efficiencyPercent, static_cast<float>(written.efficiencyPercent));
        ASSERT_EQ(back.gainsDbi.size(), 2u);
        for (size_t p = 0; p < 2; ++p)
            EXPECT_EQ(back.gainsDbi[p], static_cast<float>(written.gainsDbi[p]));
    }
}

}  // namespace
}  // namespace quelmar
