// The engine's output file: what the engine writes reads back through the program's reader, each
// figure the single-precision value of the solver's number, and damaged files stop the reader at
// the first bad field.
#include "nec/engine_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelmar {
namespace {

void expectReadBack(const std::vector<SolverRecord>& written, const EngineOutput& read) {
    ASSERT_TRUE(read.complete);
    ASSERT_EQ(read.records.size(), written.size());
    for (size_t f = 0; f < written.size(); ++f) {
        SCOPED_TRACE("frequency " + std::to_string(f + 1));
        const EngineRecord& back = read.records[f];
        EXPECT_EQ(back.zinReal, static_cast<float>(written[f].zinReal));
        EXPECT_EQ(back.zinImag, static_cast<float>(written[f].zinImag));
        EXPECT_EQ(back.efficiencyPercent, static_cast<float>(written[f].efficiencyPercent));
        ASSERT_EQ(back.gainsDbi.size(), written[f].gainsDbi.size());
        for (size_t p = 0; p < back.gainsDbi.size(); ++p)
            EXPECT_EQ(back.gainsDbi[p], static_cast<float>(written[f].gainsDbi[p]));
    }
}

TEST(EngineOutput, WritesTheSolversFiguresAndReadsThemBack) {
    // Figures as the solver prints them: 5 significant digits in the exponent form for the
    // impedance, two decimals for the efficiency and the gains, the -999.99 floor, and values
    // whose bare form needs the exponent.
    const std::vector<SolverRecord> records = {
        {9.9288, -470.11, 100, {1.74, -999.99}},
        {1234.5, 0.5, 99.66, {-0.01, 12.25}},
        {2.2879e-5, -4.9846e+12, 0.01, {0, 1e-4}},
        {9.9876e-4, 8.5911e9, 50.5, {-123.45, 23.08}},
    };
    const std::string text = engineOutputText(records);
    const std::string firstLines =
        "9.9288,-470.11,100,1.74,-999.99\r\n1234.5,0.5,99.66,-0.01,12.25\r\n";
    EXPECT_EQ(text.substr(0, firstLines.size()), firstLines);
    EngineOutput read = readEngineOutput(text, 4, 2);
    expectReadBack(records, read);
    EXPECT_EQ(read.fieldsRead, 4 * 5);
}

TEST(EngineOutput, ReadsFilesAsEarlierEnginesWroteThem) {
    // A sweep of two frequencies of one pattern point, with LF line ends as well as CR LF.
    EngineOutput read = readEngineOutput("22.879,-498.46,100,7.12\n23.001,-490.2,99.5,7.2\n", 2, 1);
    ASSERT_TRUE(read.complete);
    EXPECT_EQ(read.records[1].zinImag, -490.2f);
    EXPECT_EQ(read.records[1].gainsDbi, std::vector<float>{7.2f});
}

TEST(EngineOutput, StopsAtTheFirstBadField) {
    struct Case {
        const char* name;
        const char* text;
        int fieldsRead;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"a gain missing", "22.8,-4.9,100,7.12\r\n", 4},
        {"not a number", "22.8,-4.9,x,7.12,1\r\n", 2},
        {"beyond single precision", "22.8,1E+39,100,7.12,1\r\n", 1},
        {"not finite", "nan,-4.9,100,7.12,1\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineOutput read = readEngineOutput(c.text, 1, 2);
        EXPECT_FALSE(read.complete);
        EXPECT_EQ(read.fieldsRead, c.fieldsRead);
    }
}

}  // namespace
}  // namespace quelmar
