#include "design/number_forms.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quelmar {
namespace {

TEST(NumberForms, PlainFormOfSingles) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.75f, " .75"},
        {-0.5f, "-.5"},
        {299.7925f, " 299.7925"},
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {21.0f, " 21"},
        {0.1f, " .1"},
        {0.0025f, " .0025"},
        {0.0001f, " .0001"},
        {1.5e-5f, " 1.5E-05"},
        {1.2e8f, " 1.2E+08"},
        {1e7f, " 1E+07"},
        {1234567.0f, " 1234567"},
        {-7.5f, "-7.5"},
        {0.47326f, " .47326"},
        {1.0f / 3.0f, " .3333333"},
        {-2.15f, "-2.15"},
        {-1.234567e-5f, "-1.234567E-05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plainForm(c.value), c.text) << c.value;
}

TEST(NumberForms, PlainAndBareFormsOfDoublesAndIntegers) {
    EXPECT_EQ(plainForm(58000000.0), " 58000000");
    EXPECT_EQ(plainForm(1.1e6), " 1100000");
    EXPECT_EQ(plainForm(0.1), " .1");
    EXPECT_EQ(plainForm(1.0 / 3.0), " .333333333333333");
    EXPECT_EQ(plainForm(1e15), " 1E+15");
    EXPECT_EQ(plainForm(21), " 21");
    EXPECT_EQ(plainForm(-1), "-1");
    EXPECT_EQ(plainForm(0), " 0");
    EXPECT_EQ(bareForm(0.75f), "0.75");
    EXPECT_EQ(bareForm(-0.5f), "-0.5");
    EXPECT_EQ(bareForm(21), "21");
    EXPECT_EQ(bareForm(29.77f), "29.77");
    EXPECT_EQ(bareForm(1.5e-5f), "1.5E-05");
    EXPECT_EQ(plainForm(std::nanf("")), " 0");  // never shown as NaN
}

TEST(NumberForms, PatternForm) {
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {12.5, "#0.0###", "12.5"},
        {3.14159, "###0.0#", "3.14"},
        {0.49, "0.0####", "0.49"},
        {100, "###0", "100"},
        {7, "###0.##", "7."},
        {0.5, "#.0000", ".5000"},
        {0, "###0.##", "0."},
        {50, "###0.0#", "50.0"},
        {-0.24, "#0.####", "-0.24"},
        {0, "#0.####", "0."},
        {0.0025, "#0.####", "0.0025"},
        {144.1, "####.###", "144.1"},
        {0.125, "0.00", "0.13"},
        {-0.125, "0.00", "-0.13"},
        {9.995, "#0.0#", "10.0"},
        {0.006, " 0.0###", " 0.006"},
        {3, "##", "3"},
        {24, "##", "24"},
        {-7.5, "###0.##", "-7.5"},
        {-0.00001, "#0.0", "0.0"},
        {1234.5678, "#0.0", "1234.6"},
        {0.5, "#0.0###", "0.5"},
        {7.795, "#0.0", "7.8"},
        {27.88, "####0.0#", "27.88"},
        {0.02739, "0.####", "0.0274"},
        {99.66, "##0.0", "99.7"},
        {0.99996, "#0.0###", "1.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(patternForm(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
    }
}

TEST(NumberForms, PatternFormRoundsSinglesAsShown) {
    // 2.675f is 2.67499995... in binary; the user sees and typed 2.675, which rounds up.
    EXPECT_EQ(patternForm(2.675f, "0.00"), "2.68");
    // A boom-corrected length: 0.49 + 0.4 x 0.025 shows as 0.5.
    EXPECT_EQ(patternForm(0.4f * 0.025f + 0.49f, "#0.0###"), "0.5");
}

TEST(NumberForms, LeadingNumberOfText) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {" 12.5abc", 12.5}, {"abc", 0},  {"", 0},      {"-3", -3},     {"1E3", 1000},
        {"1E", 1},          {".5", 0.5}, {"+2", 2},    {"1.2.3", 1.2}, {" \t7 MHz", 7},
        {"2.5D-1", 0.25},   {"-.", 0},   {"1e999", 0}, {"  144", 144}, {"0.0", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << c.text;
}

TEST(NumberForms, NumberFieldMustBeOneWholeNumber) {
    EXPECT_EQ(parseNumberField("12"), 12.0);
    EXPECT_EQ(parseNumberField("-.5"), -0.5);
    EXPECT_EQ(parseNumberField("1.5E-05"), 1.5e-5);
    EXPECT_EQ(parseNumberField("1E-400"), 0.0);
    for (const char* bad : {"", "abc", "12a", ".", "-", "1e400", "nan", "inf", "0x10", "1,5"}) {
        EXPECT_FALSE(parseNumberField(bad).has_value()) << bad;
    }
}

TEST(NumberForms, HalvesRoundToEven) {
    const std::pair<double, double> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2},  {-2.5, -2},
                                               {7.5, 8}, {7.4, 7}, {-0.5, 0}, {3.6, 4}};
    for (auto [value, rounded] : cases)
        EXPECT_EQ(roundHalfEven(value), rounded) << value;
    EXPECT_EQ(toInt16(32767.4), int16_t{32767});
    EXPECT_EQ(toInt16(-32768.0), int16_t{-32768});
    EXPECT_FALSE(toInt16(32767.5).has_value());
    EXPECT_FALSE(toInt16(std::nan("")).has_value());
}

TEST(NumberForms, DatesAndTimes) {
    DateTime when{2026, 3, 4, 9, 5, 7};
    EXPECT_EQ(formatDate(when), "03-04-2026");
    EXPECT_EQ(formatTime(when), "09:05:07");
    EXPECT_EQ(formatTime(DateTime{2026, 12, 31, 23, 59, 58}), "23:59:58");
}

}  // namespace
}  // namespace quelmar
