// The engine's output file: what the engine writes reads back through the program's reader, each
// figure the single-precision value of the solver's number, and damaged files stop the reader at
// the first bad field.
#include "nec/engine_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelmar {
namespace {

SolverRecord solverRecord(double r, double x, double efficiency, std::vector<double> gains) {
    SolverRecord record;
    record.zinReal = r;
    record.zinImag = x;
    record.efficiencyPercent = efficiency;
    record.gainsDbi = std::move(gains);
    return record;
}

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
        solverRecord(9.9288, -470.11, 100, {1.74, -999.99}),
        solverRecord(1234.5, 0.5, 99.66, {-0.01, 12.25}),
        solverRecord(2.2879e-5, -4.9846e+12, 0.01, {0, 1e-4}),
        solverRecord(9.9876e-4, 8.5911e9, 50.5, {-123.45, 23.08}),
    };
    const std::string text = engineOutputText(records);
    const std::string firstLines =
        "9.9288,-470.11,100,1.74,-999.99\r\n1234.5,0.5,99.66,-0.01,12.25\r\n";
    EXPECT_EQ(text.substr(0, firstLines.size()), firstLines);
    EngineOutput read = readEngineOutput(text, 4, 2);
    expectReadBack(records, read);
    EXPECT_EQ(read.fieldsRead, 4 * 5);
}

// An array's further sources and the average gain follow the gains on each line.
TEST(EngineOutput, CarriesEverySourceAndTheAverageGain) {
    SolverRecord record = solverRecord(22.879, -498.46, 100, {7.12, -3.5, 1.25});
    record.moreSources = {{22.857, -471.73}, {30.5, 1.25e-3}};
    record.averageGain = 0.99949;
    const std::vector<SolverRecord> records = {record, record};
    const std::string text = engineOutputText(records);
    EXPECT_EQ(text.substr(0, text.find('\r')),
              "22.879,-498.46,100,7.12,-3.5,1.25,22.857,-471.73,30.5,0.00125,0.99949");
    EngineOutput read = readEngineOutput(text, EngineOutputLayout{2, 3, 3, true});
    expectReadBack(records, read);
    for (const EngineRecord& back : read.records) {
        ASSERT_EQ(back.moreSources.size(), 2u);
        EXPECT_EQ(back.moreSources[1].real, 30.5f);
        EXPECT_EQ(back.moreSources[1].imag, static_cast<float>(1.25e-3));
        EXPECT_EQ(back.averageGain, static_cast<float>(0.99949));
    }
    // Without the average gain the line is one field short.
    const std::string firstLine = text.substr(0, text.find('\r'));
    EXPECT_FALSE(
        readEngineOutput(firstLine.substr(0, firstLine.rfind(',')), {1, 3, 3, true}).complete);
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
