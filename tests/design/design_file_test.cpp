#include "design/design_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "design/text_records.h"
#include "support/temp_dir.h"

namespace quelmar {
namespace {

using testing::readFileText;
using testing::TempDir;

DesignRecord threeElementDesign() {
    DesignRecord d = startUpDesign();
    d.elementCount = 3;
    const float lengths[] = {0.5f, 0.47f, 0.44f};
    const float spacings[] = {0, 0.2f, 0.35f};
    for (int i = 1; i <= 3; ++i) {
        d.elementLength[i] = lengths[i - 1];
        d.elementSpacing[i] = spacings[i - 1];
        d.elementDiameter[i] = 0.005f;
    }
    d.frequencyMHz = 144.1f;
    d.title = "Three, with a comma";
    d.source = "  leading blanks";
    d.comments = "says \"hello\"";
    d.lastSaved = "12-12-2026";
    d.gainDb = 7.8f;
    d.frontToBackDb = 27.88f;
    d.zinReal = 29.77f;
    d.zinImag = -10.78f;
    d.efficiencyPercent = 99.66f;
    d.matchType = "GAMMA";
    d.matchParam1 = 0.06f;
    d.matchParam2 = 0.05f;
    d.matchParam3 = 0.006f;
    d.matchParam4 = 35.5f;
    d.matchParam5 = 1.5e-5f;
    d.boomDiameter = 0.025f;
    d.boomCorrectionFactor = 0.3116f;
    d.lineImpedance = 50;
    d.scaleDiameter = 0.0118f;
    d.matchSectionZ0 = 312.4f;
    d.matchStepUpRatio = 4.2f;
    return d;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(DesignFile, WritesTheVersion5Layout) {
    DesignRecord d = threeElementDesign();
    d.title = "Yagi";
    d.source = "NONE";
    d.comments = "NONE";
    auto lines = splitLines(designFileText(d));
    ASSERT_EQ(lines.size(), 10u + 3u + 14u);
    EXPECT_EQ(lines[0], "QZ9LUM QUELMAR 5.0 FILE");
    EXPECT_EQ(lines[1], "Yagi");
    EXPECT_EQ(lines[2], "12-12-2026");
    EXPECT_EQ(lines[5], " 7.8 ");
    EXPECT_EQ(lines[8], "-10.78 ");
    EXPECT_EQ(lines[9], " 3 ");
    EXPECT_EQ(lines[10],
              " .5           "
              " 0            "
              " .005 ");
    EXPECT_EQ(lines[11],
              " .47          "
              " .2           "
              " .005 ");
    EXPECT_EQ(lines[13], " 144.1 ");
    EXPECT_EQ(lines[15], "GAMMA");
    EXPECT_EQ(lines[20], " 1.5E-05 ");
    EXPECT_EQ(lines[26], " 4.2 ");
}

TEST(DesignFile, RoundTripKeepsEveryFieldAndEveryByte) {
    DesignRecord d = threeElementDesign();
    std::string text = designFileText(d);
    auto result = parseDesignFile(text, startUpDesign(), "/designs/three.yag");
    ASSERT_EQ(result.status, DesignFileStatus::Loaded);
    const DesignRecord& r = result.design;
    EXPECT_EQ(r.title, d.title);
    EXPECT_EQ(r.source, d.source);
    EXPECT_EQ(r.comments, d.comments);
    EXPECT_EQ(r.lastSaved, d.lastSaved);
    EXPECT_EQ(r.filePath, "/designs/three.yag");
    EXPECT_EQ(r.elementCount, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(r.elementLength[i], d.elementLength[i]);
        EXPECT_EQ(r.elementSpacing[i], d.elementSpacing[i]);
        EXPECT_EQ(r.elementDiameter[i], d.elementDiameter[i]);
    }
    EXPECT_EQ(r.frequencyMHz, d.frequencyMHz);
    EXPECT_EQ(r.gainDb, d.gainDb);
    EXPECT_EQ(r.zinImag, d.zinImag);
    EXPECT_EQ(r.matchType, "GAMMA");
    EXPECT_EQ(r.matchParam5, d.matchParam5);
    EXPECT_EQ(r.boomCorrectionFactor, d.boomCorrectionFactor);
    EXPECT_EQ(r.scaleDiameter, d.scaleDiameter);
    EXPECT_EQ(r.matchSectionZ0, d.matchSectionZ0);
    EXPECT_EQ(r.matchStepUpRatio, d.matchStepUpRatio);
    EXPECT_EQ(r.lastModelName, "NONE");
    EXPECT_EQ(designFileText(r), text);
}

TEST(DesignFile, SingleValuesComeBackToSevenDigits) {
    DesignRecord d = threeElementDesign();
    d.elementLength[1] = 1.0f / 3.0f;
    d.elementSpacing[3] = 123.4567f;
    d.frequencyMHz = 1296.123f;
    auto r = parseDesignFile(designFileText(d), startUpDesign(), "x").design;
    EXPECT_FLOAT_EQ(r.elementLength[1], 1.0f / 3.0f);
    EXPECT_EQ(r.elementSpacing[3], 123.4567f);
    EXPECT_EQ(r.frequencyMHz, 1296.123f);
}

TEST(DesignFile, TwentyFourElementsMakeFortyEightLines) {
    DesignRecord d = threeElementDesign();
    d.elementCount = 24;
    for (int i = 1; i <= 24; ++i) {
        d.elementLength[i] = 0.5f - 0.004f * static_cast<float>(i);
        d.elementSpacing[i] = 0.2f * static_cast<float>(i - 1);
        d.elementDiameter[i] = 0.005f;
    }
    std::string text = designFileText(d);
    EXPECT_EQ(splitLines(text).size(), 48u);
    auto r = parseDesignFile(text, startUpDesign(), "x");
    ASSERT_EQ(r.status, DesignFileStatus::Loaded);
    EXPECT_EQ(r.design.elementCount, 24);
    EXPECT_EQ(r.design.elementSpacing[24], d.elementSpacing[24]);
}

TEST(DesignFile, ReadsTheOlderLayoutWithLoadValues) {
    std::string text =
        joinLines({"QZ9LUM QUELMAR 4.0 FILE", "Old", "01-02-1999", "Book", "none", " 6.5 ", " 10 ",
                   " 36.1 ", " 37.3 ", " 2 ", " .5            0             .005 ",
                   " .48           .15           .008 ", " 144 "});
    DesignRecord current = threeElementDesign();  // what the user had before
    auto r = parseDesignFile(text, current, "/old.yag");
    ASSERT_EQ(r.status, DesignFileStatus::Loaded);
    EXPECT_EQ(r.design.title, "Old");
    EXPECT_EQ(r.design.elementCount, 2);
    EXPECT_EQ(r.design.elementLength[3], 0);  // cleared, not the old design's director
    EXPECT_EQ(r.design.frequencyMHz, 144.0f);
    EXPECT_EQ(r.design.efficiencyPercent, 100);
    EXPECT_EQ(r.design.matchType, "NONE");
    EXPECT_EQ(r.design.boomDiameter, 0);
    EXPECT_EQ(r.design.boomCorrectionFactor, 0);
    EXPECT_EQ(r.design.lineImpedance, 50);
    EXPECT_EQ(r.design.scaleDiameter, 0.008f);                   // the driven element's diameter
    EXPECT_EQ(r.design.matchSectionZ0, current.matchSectionZ0);  // not in the older layout

    // A header shorter than 16 characters is the older layout too; LF line ends read as well.
    std::string shortHeader = "QZ9LUM\nT\nS\nU\nC\n0\n0\n0\n0\n2\n.5 0 .005\n.48 .15 .005\n144\n";
    EXPECT_EQ(parseDesignFile(shortHeader, current, "x").status, DesignFileStatus::Loaded);
}

TEST(DesignFile, RejectsWhatIsNotADesignOrIsDamaged) {
    DesignRecord current = threeElementDesign();
    EXPECT_EQ(parseDesignFile("", current, "x").status, DesignFileStatus::NotDesignFile);
    EXPECT_EQ(parseDesignFile("HELLO WORLD\r\n", current, "x").status,
              DesignFileStatus::NotDesignFile);
    EXPECT_EQ(parseDesignFile("QZ9LU\r\n", current, "x").status, DesignFileStatus::NotDesignFile);

    std::string good = designFileText(current);
    auto damaged = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return parseDesignFile(text, current, "x").status;
    };
    EXPECT_EQ(damaged("\r\n 3 \r\n", "\r\n 25 \r\n"), DesignFileStatus::ReadError);
    EXPECT_EQ(damaged("\r\n 3 \r\n", "\r\n-1 \r\n"), DesignFileStatus::ReadError);
    EXPECT_EQ(damaged(" 144.1 ", " abc "), DesignFileStatus::ReadError);
    EXPECT_EQ(damaged(" 7.8 ", " 7.8x "), DesignFileStatus::ReadError);
    // Cut before the last field of the version-5 layout.
    std::string cut = good.substr(0, good.rfind(" 4.2 "));
    EXPECT_EQ(parseDesignFile(cut, current, "x").status, DesignFileStatus::ReadError);
}

TEST(DesignFile, AFileOverTheLimitIsNotRead) {
    TempDir dir;
    const std::string text = designFileText(threeElementDesign());
    // Whatever follows the last field is ignored, up to the limit.
    const std::string path =
        dir.write("padded.yag", text + std::string(kMaxDesignFileBytes - text.size(), ' '));
    EXPECT_EQ(loadDesignFile(path, startUpDesign()).status, DesignFileStatus::Loaded);
    for (long long size : {static_cast<long long>(kMaxDesignFileBytes) + 1, 3LL << 30}) {
        ASSERT_EQ(truncate(path.c_str(), size), 0);  // sparse: no time, no room
        EXPECT_EQ(loadDesignFile(path, startUpDesign()).status, DesignFileStatus::CannotOpen)
            << size;
    }
}

TEST(DesignFile, WritingReplacesTheFileWholeOrNotAtAll) {
    TempDir dir;
    DesignRecord d = threeElementDesign();
    std::string path = dir.file("three.yag");
    ASSERT_TRUE(writeDesignFile(path, d));
    EXPECT_EQ(readFileText(path), designFileText(d));
    EXPECT_EQ(loadDesignFile(path, startUpDesign()).status, DesignFileStatus::Loaded);

    // A read-only file stays as it was; so does a folder that does not exist.
    chmod(path.c_str(), 0444);
    DesignRecord changed = d;
    changed.title = "changed";
    EXPECT_FALSE(writeDesignFile(path, changed));
    EXPECT_EQ(readFileText(path), designFileText(d));
    EXPECT_FALSE(writeDesignFile(dir.file("missing/three.yag"), d));
    EXPECT_EQ(dir.fileCount(), 1u);  // no temporary file left behind
    EXPECT_EQ(loadDesignFile(dir.file("nothing.yag"), d).status, DesignFileStatus::CannotOpen);
}

}  // namespace
}  // namespace quelmar
