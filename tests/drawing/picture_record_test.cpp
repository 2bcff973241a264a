// Plot pictures through their text and back: every operation exactly as recorded, so the picture
// writer paints the same file the plot window would; and records that are not whole refused.
#include "drawing/picture_record.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "analysis/pattern_plots.h"
#include "analysis/response_plots.h"
#include "analysis/smith_chart.h"
#include "commands/pattern_calculation.h"
#include "commands/plot_commands.h"
#include "commands/sweep_calculation.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"

namespace quelmar {
namespace {

// Equal to the last bit, zeros of either sign told apart.
void expectSameNumber(double a, double b, const char* what) {
    EXPECT_EQ(std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(b))
        << what << ": " << a << " and " << b;
}

void expectSamePictures(const std::vector<PlotPicture>& a, const std::vector<PlotPicture>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t p = 0; p < a.size(); ++p) {
        SCOPED_TRACE(a[p].caption);
        EXPECT_EQ(a[p].caption, b[p].caption);
        EXPECT_EQ(a[p].tag, b[p].tag);
        const Canvas& x = a[p].canvas;
        const Canvas& y = b[p].canvas;
        expectSameNumber(x.logicalWidth(), y.logicalWidth(), "logical width");
        expectSameNumber(x.logicalHeight(), y.logicalHeight(), "logical height");
        EXPECT_EQ(x.pixelWidth(), y.pixelWidth());
        EXPECT_EQ(x.pixelHeight(), y.pixelHeight());
        ASSERT_EQ(x.operations().size(), y.operations().size());
        for (size_t i = 0; i < x.operations().size(); ++i) {
            const CanvasOperation& s = x.operations()[i];
            const CanvasOperation& t = y.operations()[i];
            EXPECT_EQ(s.kind, t.kind) << i;
            expectSameNumber(s.x1, t.x1, "x1");
            expectSameNumber(s.y1, t.y1, "y1");
            expectSameNumber(s.x2, t.x2, "x2");
            expectSameNumber(s.y2, t.y2, "y2");
            expectSameNumber(s.startDegrees, t.startDegrees, "start");
            expectSameNumber(s.endDegrees, t.endDegrees, "end");
            EXPECT_EQ(s.colour, t.colour) << i;
            EXPECT_EQ(s.pen, t.pen) << i;
            expectSameNumber(s.fontPoints, t.fontPoints, "font");
            EXPECT_EQ(s.text, t.text) << i;
        }
    }
}

// Every kind of operation, and numbers and texts that only an exact record keeps.
PlotPicture oddPicture() {
    PlotPicture picture;
    picture.canvas = Canvas(1440.5, 7e-3, 1, 100000);
    picture.caption = std::string("Caption\r\nwith \xB0 and \0 bytes", 27);
    picture.tag = "";
    Canvas& c = picture.canvas;
    c.setColour(15);
    c.setPen(PenStyle::Dotted);
    c.setFontSize(7.25);
    c.line(-0.0, 0.1, 1.0 / 3.0, std::numeric_limits<double>::max());
    c.dot(std::numeric_limits<double>::denorm_min(), -1e-300);
    c.ellipse(3, 4, 5, 6);
    c.arc(320, 200, 100, -45.5, 405);
    c.rectangle(1, 2, 3, 4);
    c.filledBox(5, 6, 7, 8);
    c.setColour(rgbColour(12, 200, 255));
    c.triangle(1, 2, 3.5, -4, 5, 6e10);
    c.setColour(15);
    c.print("");
    c.printInline("text\nwith a line end, \"quotes\" and \xFF");
    c.print(std::string(3, '\0'));
    return picture;
}

TEST(PictureRecord, PicturesComeBackExactly) {
    testing::TestSession t;
    t.session.design = testing::threeElementCheck();
    ASSERT_TRUE(computePattern(t.session, ModelKind::Classic));
    t.session.sweep.sweepFromMHz = 290;
    t.session.sweep.sweepToMHz = 310;
    ASSERT_TRUE(sweepWith(t.session, ModelKind::Classic, false));
    const std::vector<PlotPicture> pictures = {polarPlotPicture(t.session),
                                               linearPlotPicture(t.session),
                                               sweepPlotPicture(t.session),
                                               smithChartPicture(t.session),
                                               oddPicture(),
                                               PlotPicture{}};
    const std::string text = pictureRecordText(pictures);
    PictureRecordRead read = readPictureRecord(text);
    ASSERT_EQ(read.problem, "");
    expectSamePictures(pictures, read.pictures);
    EXPECT_EQ(pictureRecordText(read.pictures), text);
    EXPECT_EQ(readPictureRecord(pictureRecordText({})).pictures.size(), 0u);
}

TEST(PictureRecord, RefusesRecordsThatAreNotWhole) {
    const std::string good = pictureRecordText({oddPicture()});
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"empty", "", "ends before the first line"},
        {"another file", "QZ9LUM QUELMAR 5.0 FILE\n", "not a picture record"},
        {"more pictures than there are", replaced("pictures 1", "pictures 2"), "ends before"},
        {"too many pictures", replaced("pictures 1", "pictures 17"), "picture count"},
        {"bytes after the last picture", good + "x", "goes on after"},
        {"cut inside a text", good.substr(0, good.size() - 3), "ends inside"},
        {"a kind that does not exist", replaced("\n6 ", "\n8 "), "kind"},
        {"colour 16", replaced(" 15 1 7.25 ", " 16 1 7.25 "), "colour"},
        {"beyond the surface colours", replaced(" 15 1 7.25 ", " 33554432 1 7.25 "), "colour"},
        {"pen 2", replaced(" 15 1 7.25 ", " 15 2 7.25 "), "pen"},
        {"not a number", replaced(" 405 ", " nan "), "finite"},
        {"a number with more after it", replaced(" 405 ", " 405x "), "finite"},
        {"a font of 0 points", replaced(" 7.25 ", " 0 "), "font size"},
        {"no pixels", replaced(" 1 100000 ", " 0 100000 "), "pixel width"},
        {"an operation line of 12 fields", replaced(" 15 1 7.25 ", " 15 7.25 "), "13 fields"},
        {"a text longer than the record", replaced(" 7.25 0\n", " 7.25 99999\n"), "ends inside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureRecordRead read = readPictureRecord(c.text);
        EXPECT_TRUE(read.pictures.empty());
        EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
    }
}

}  // namespace
}  // namespace quelmar
