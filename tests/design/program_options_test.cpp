#include "design/program_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "design/text_records.h"
#include "support/temp_dir.h"

namespace quelmar {
namespace {

using testing::readFileText;
using testing::TempDir;

TEST(ProgramOptions, DefaultsAndTheirFile) {
    ProgramOptions o;
    EXPECT_EQ(optionsFileText(o), joinLines({"NEW OPTIONS", " 0 ", " 0 ", " 0 ", "-1 ", "-1 ",
                                             " 21 ", " 0 ", "Lossless", " 0 ", " 0 ", " 0 ", " 0 ",
                                             " 0 ", "-1 ", " 0 ", " 0 ", " 60 "}));
}

TEST(ProgramOptions, RoundTripOfEveryField) {
    ProgramOptions o;
    o.boomCorrectionMethod = 1;
    o.scalingMethod = 1;
    o.classicPrecision = 1;
    o.autoExtendedKernel = false;
    o.necTerminatePrompt = false;
    o.necSegments = 33;
    o.conductivity = 58000000;
    o.conductivityName = "Copper (5.8E7)";
    o.basicCalcModel = 1;
    o.patternCalcModel = 2;
    o.sweepCalcModel = 2;
    o.autoCalcModel = 1;
    o.graphStyle = 2;
    o.showMinus3dBLine = false;
    o.patternPlanes = 2;
    o.gainInDbi = 1;
    o.sidelobeFloorDb = 20;
    std::string text = optionsFileText(o);
    EXPECT_NE(text.find("\r\n 58000000 \r\n"), std::string::npos);
    EXPECT_EQ(parseOptionsFile(text), o);
    EXPECT_EQ(optionsFileText(parseOptionsFile(text)), text);
}

// The modern style is stored in the graph style's own field, as values no older choice used: a
// file of every older choice is what it was, and the modern ones read back.
TEST(ProgramOptions, ModernStylesAreNewValuesOfTheGraphStyle) {
    for (int16_t style : {kModernPolarStyle, kModernRectangularStyle}) {
        ProgramOptions o;
        o.graphStyle = style;
        const std::string text = optionsFileText(o);
        EXPECT_EQ(parseOptionsFile(text).graphStyle, style);
        EXPECT_TRUE(modernStyle(parseOptionsFile(text)));
        EXPECT_EQ(rectangularPattern(o), style == kModernRectangularStyle);
    }
    for (int16_t style : {0, 1, 2}) {
        ProgramOptions o;
        o.graphStyle = style;
        EXPECT_FALSE(modernStyle(o));
    }
}

TEST(ProgramOptions, DamagedFieldsTakeTheirDefaults) {
    ProgramOptions defaults;
    // Too short: the fields present are read, the rest are defaults.
    ProgramOptions shortFile = parseOptionsFile("NEW OPTIONS\r\n 1 \r\n 1 \r\n");
    EXPECT_EQ(shortFile.boomCorrectionMethod, 1);
    EXPECT_EQ(shortFile.scalingMethod, 1);
    EXPECT_EQ(shortFile.necSegments, 21);
    EXPECT_EQ(shortFile.sidelobeFloorDb, 60);

    auto withLine = [&](int line, const std::string& value) {
        std::string text = optionsFileText(defaults);
        size_t start = 0;
        for (int i = 0; i < line; ++i)
            start = text.find("\r\n", start) + 2;
        size_t end = text.find("\r\n", start);
        return parseOptionsFile(text.replace(start, end - start, value));
    };
    EXPECT_EQ(withLine(6, " 4 ").necSegments, 21);    // not a segment count it offers
    EXPECT_EQ(withLine(6, " abc ").necSegments, 21);  // not a number
    EXPECT_EQ(withLine(6, " 20 ").necSegments, 20);   // kept; the dialog shows 21
    EXPECT_EQ(withLine(14, " 7 ").graphStyle, 0);     // graph style 7 does not exist
    EXPECT_EQ(withLine(4, " 5 ").autoExtendedKernel, true);
    EXPECT_EQ(withLine(4, " 0 ").autoExtendedKernel, false);
    EXPECT_EQ(withLine(7, "-5 ").conductivity, 0);
    EXPECT_EQ(withLine(17, " 0 ").sidelobeFloorDb, 60);
    // A bad field does not shift the ones after it.
    ProgramOptions shifted = withLine(2, "junk");
    EXPECT_EQ(shifted.scalingMethod, 0);
    EXPECT_EQ(shifted.necSegments, 21);
    EXPECT_EQ(shifted.conductivityName, "Lossless");
}

TEST(ProgramOptions, FileAtStartUpAndOnOk) {
    TempDir dir;
    EXPECT_EQ(readOptions(dir.path()), ProgramOptions{});  // no file: defaults, none written
    EXPECT_EQ(dir.fileCount(), 0u);

    dir.write("quelmar.opt", "OLD OPTIONS\r\n 1 \r\n");
    discardOldOptions(dir.path());
    EXPECT_EQ(dir.fileCount(), 0u);

    ProgramOptions o;
    o.necSegments = 11;
    ASSERT_TRUE(writeOptionsFile(dir.path(), o));
    discardOldOptions(dir.path());
    EXPECT_EQ(readOptions(dir.path()).necSegments, 11);

    EXPECT_FALSE(writeOptionsFile(dir.file("missing/"), o));

    // A file over the limit is not read (it is sparse: no time, no room), and not deleted.
    ASSERT_EQ(truncate(dir.file("quelmar.opt").c_str(), 3LL << 30), 0);
    discardOldOptions(dir.path());
    EXPECT_EQ(readOptions(dir.path()), ProgramOptions{});
    EXPECT_EQ(dir.fileCount(), 1u);
}

}  // namespace
}  // namespace quelmar
