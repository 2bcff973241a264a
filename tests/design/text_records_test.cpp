#include "design/text_records.h"

#include <gtest/gtest.h>

#include <limits>

namespace quelmar {
namespace {

TEST(PrintLine, NumbersAndZones) {
    // An element 0.5 m long at 0.2 m, 0.01 m thick.
    std::string line = PrintLine().number(0.5f).zone().number(0.2f).zone().number(0.01f).str();
    EXPECT_EQ(line,
              " .5           "
              " .2           "
              " .01 ");
    EXPECT_EQ(line.substr(14, 4), " .2 ");  // column 15
    EXPECT_EQ(line.substr(28), " .01 ");    // column 29

    EXPECT_EQ(PrintLine().number(int16_t{-1}).str(), "-1 ");
    EXPECT_EQ(PrintLine().number(int16_t{21}).str(), " 21 ");
    EXPECT_EQ(PrintLine().number(58000000.0).str(), " 58000000 ");
    // An item that fills its zone exactly moves the next one a whole zone on.
    std::string full = PrintLine().text("12345678901234").zone().text("x").str();
    EXPECT_EQ(full.find('x'), 28u);
    EXPECT_EQ(PrintLine().zone().text("x").str(), std::string(14, ' ') + "x");
}

TEST(PrintLine, ANumberThatIsNotFiniteIsNeverWritten) {
    for (double value :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(PrintLine().number(value), NonFiniteNumber) << value;
        EXPECT_THROW(PrintLine().number(static_cast<float>(value)), NonFiniteNumber) << value;
    }
}

TEST(PrintLine, TextFieldsAreQuotedOnlyWhenNeeded) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"Yagi for 2 m", "Yagi for 2 m"},
        {"say \"hi\"", "say \"hi\""},
        {"DL6WU, long boom", "\"DL6WU, long boom\""},
        {"  indented", "\"  indented\""},
        {"\"quoted\", really", "\"'quoted', really\""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintLine().textField(c.text).str(), c.written);
}

TEST(PrintLine, JoinLinesEndsEveryLineWithCrLf) {
    EXPECT_EQ(joinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(joinLines({}), "");
}

TEST(FieldReader, ReadsTextsAndNumbersAcrossLinesAndCommas) {
    FieldReader reader("a, b  \r\n 12 ,x\n\"q,1\" \r\n\r\n .5            .2 \rlast");
    EXPECT_EQ(reader.readText(), "a");
    EXPECT_EQ(reader.readText(), "b  ");
    EXPECT_EQ(reader.readNumber(), 12.0);
    EXPECT_EQ(reader.readText(), "x");
    EXPECT_EQ(reader.readText(), "q,1");
    EXPECT_EQ(reader.readText(), "");  // an empty line is an empty field
    EXPECT_EQ(reader.readSingle(), 0.5f);
    EXPECT_EQ(reader.readSingle(), 0.2f);
    EXPECT_EQ(reader.readText(), "last");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.readText().has_value());
    EXPECT_FALSE(reader.readNumber().has_value());
}

TEST(FieldReader, BadNumberFieldsAreErrorsButAreConsumed) {
    FieldReader reader("12abc\r\n 3 \r\n 40000 \r\n 1E39 \r\n 1E-39 \r\n\"open");
    EXPECT_FALSE(reader.readNumber().has_value());
    EXPECT_EQ(reader.readInt16(), int16_t{3});
    EXPECT_FALSE(reader.readInt16().has_value());   // does not fit 16 bits
    EXPECT_FALSE(reader.readSingle().has_value());  // beyond single precision
    EXPECT_EQ(reader.readSingle(), 0.0f);           // below the smallest normal single
    EXPECT_FALSE(reader.readText().has_value());    // a quote that never closes
}

TEST(FieldReader, TextWrittenAsFieldReadsBackWhole) {
    for (const char* text : {"DL6WU, long boom", "  indented", "plain", "", "a \"b\" c"}) {
        std::string file = joinLines({PrintLine().textField(text).str(), "next"});
        FieldReader reader(file);
        EXPECT_EQ(reader.readText(), text);
        EXPECT_EQ(reader.readText(), "next");
    }
}

}  // namespace
}  // namespace quelmar
