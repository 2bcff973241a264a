/*
 * Tests the pattern plots by drawing onto a recording Canvas and picking its operations by kind
 * and colour, or by text. PatternSession loads a three-element design with made-up E and H levels
 * and beamwidths for Classic and Nec 2. The tests check text places ("row,column@points") and
 * colours, the polar grid and the mapping from level to radius on both scales. They also check
 * which traces and legends the linear plot draws for each model and plane choice. centreText,
 * which the plots use for titles, is tested first.
 */
#include "analysis/pattern_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/plot_commands.h"
#include "support/recorded_drawing.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"

namespace quelmar {
namespace {

using testing::Kind;
using testing::operationsOf;
using testing::placeOf;
using testing::textOperation;

// Every direction gets the same level; slots past kPatternDirections stay 0.
PatternArray constantPattern(float value) {
    PatternArray pattern{};
    for (int j = 0; j < kPatternDirections; ++j)
        pattern[j] = value;
    return pattern;
}

// Falls in a straight line from the forward level to dbDownAtBack at the back: no sidelobe.
PatternArray fallingPattern(float dbDownAtBack) {
    // With 25, index 120 sits at 47.5 and the back at 35, so the only fall is to the back. The
    // linear legend then reports "Avg.25.0 Max.25.0" for it.
    PatternArray pattern{};
    for (int j = 0; j < kPatternDirections; ++j)
        pattern[j] = 60.0f - dbDownAtBack * static_cast<float>(j) / 240.0f;
    return pattern;
}

// The Classic H plane is held at 65, above the forward 60, so the linear plot must clamp it.
// Beamwidths are in radians and shown in degrees with one decimal: 0.9 gives 51.6, 1.2 gives 68.8,
// 1.0 gives 57.3 and 2.0 gives 114.6.
struct PatternSession : testing::TestSession {
    PatternSession() {
        session.design = testing::threeElementCheck();
        session.design.title = "TEN CHARS.";
        session.design.frequencyMHz = 144.1f;
        session.design.lastModelName = "Nec 2";
        session.design.lastSegments = " 21";
        PatternState& p = session.patterns;
        p.of(ModelKind::Classic).e = fallingPattern(25);
        p.of(ModelKind::Classic).h = constantPattern(65);
        p.of(ModelKind::Nec2).e = fallingPattern(30);
        p.of(ModelKind::Nec2).h = fallingPattern(35);
        p.of(ModelKind::Classic).beamwidthE = 1.0f;
        p.of(ModelKind::Classic).beamwidthH = 2.0f;
        p.of(ModelKind::Nec2).beamwidthE = 0.9f;  // 51.57 degrees
        p.of(ModelKind::Nec2).beamwidthH = 1.2f;  // 68.75 degrees
    }
};

struct ExpectedText {
    std::string text;
    std::string place;  // row,column@points
    int colour;
};

// textOperation returns an operation with empty text when none matches (the absence checks rely on
// this), so the assert on the text stops before the place and colour checks.
void expectTexts(const Canvas& canvas, const std::vector<ExpectedText>& expected) {
    for (const auto& e : expected) {
        CanvasOperation op = textOperation(canvas, e.text);
        ASSERT_EQ(op.text, e.text) << "missing text \"" << e.text << "\"";
        EXPECT_EQ(placeOf(op), e.place) << e.text;
        EXPECT_EQ(op.colour, e.colour) << e.text;
    }
}

// centreText splits the spare width into blanks before and after the text, cutting text that is
// too long to its first width characters. When the split is a half, the count in front rounds to
// even: "TEN CHARS." in 27 leaves 17 blanks, 8.5 rounds to 8 in front, and 9 go after.
TEST(PatternPlots, CentreTextPadsCutsAndRoundsHalvesToEven) {
    const struct {
        std::string text;
        int width;
        std::string expected;
    } cases[] = {
        {"", 5, "     "},
        {"EXACT", 5, "EXACT"},
        {"LONGER TEXT", 6, "LONGER"},
        {"TEN CHARS.", 27, std::string(8, ' ') + "TEN CHARS." + std::string(9, ' ')},
        {"TWELVE CHARS", 27, std::string(8, ' ') + "TWELVE CHARS" + std::string(7, ' ')},
        {"AB", 5, "  AB "},  // 1.5 blanks in front: 2
        {"A", 6, "  A   "},  // 2.5: 2
        {"ABC", 6, "  ABC "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(centreText(c.text, c.width), c.expected) << c.text << " in " << c.width;
}

// Model choice 2 draws Classic and Nec 2 together (both are named below), and planes 2 draws both
// diagrams.
TEST(PatternPlots, PolarPlotPlacesItsTextsAndShowsThePlot) {
    PatternSession t;
    t.session.options.patternCalcModel = 2;
    t.session.options.patternPlanes = 2;
    drawPolarPlot(t.session);
    ASSERT_EQ(t.ui.shownPlots.size(), 1u);
    const PlotPicture& plot = t.ui.shownPlots[0];
    EXPECT_EQ(plot.caption, "Pattern Plot");
    EXPECT_EQ(plot.tag, "POLAR");
    // The 9 blanks after the title match centreText's 8 and 9 blanks for this title in 27 columns.
    const std::string titleLine =
        std::string(38, ' ') + "TEN CHARS." + std::string(9, ' ') + std::string(2, ' ');
    expectTexts(
        plot.canvas,
        {{"Quelmar V5.2", "0,0@8", 0},
         {titleLine, "1,0@8", 0},
         {"                    0 DEG    " + std::string(27, ' ') + "       0 DEG ", "2.5,0@8", 0},
         {"                  H PATTERN           10 dB PER DIV.         E PATTERN     ", "25.5,0@8",
          0},
         {"    -3db ", "21.5,37@8", 0},
         {"   Nec 2", "23.5,37@8", 0},
         {"     3DB BEAMWIDTHS  E = 51.6 (DEG)   H= 68.8 (DEG)      Nec 2 Using  21 segs.",
          "27,0@8", 0},
         {"144.1 Mhz", "4,40@8", 0}});

    // Classic alone: its beamwidths, and the model named as such.
    t.session.options.patternCalcModel = 0;
    t.session.design.lastModelName = "Classic";
    const PlotPicture classic = polarPlotPicture(t.session);
    expectTexts(
        classic.canvas,
        {{"     3DB BEAMWIDTHS  E = 57.3 (DEG)   H= 114.6 (DEG)      Classic Model", "27,0@8", 0}});
    // With Classic alone, the Nec 2 label is not drawn at all.
    EXPECT_EQ(textOperation(classic.canvas, "   Nec 2").text, "");

    // Fast MoM beside NEC 2: NEC 2 named where it always is, Fast MoM in the top left corner;
    // a Fast MoM result counts modes.
    t.session.options.patternCalcModel = kMomAndNecChoice;
    t.session.design.lastModelName = "Fast MoM";
    t.session.design.lastSegments = " 15";
    const PlotPicture mom = polarPlotPicture(t.session);
    expectTexts(mom.canvas, {{"   Nec 2", "23.5,37@8", 0},
                             {"Fast MoM", "1.5,0.5@8", 0},
                             {"     3DB BEAMWIDTHS  E = 51.6 (DEG)   H= 68.8 (DEG)      Fast MoM "
                              "Using  15 modes.",
                              "27,0@8", 0}});

    // A one-element design posts "Insufficient Data" and shows no second plot.
    t.session.design.elementCount = 1;
    drawPolarPlot(t.session);
    EXPECT_EQ(t.ui.messageTexts(), std::vector<std::string>{"Insufficient Data"});
    EXPECT_EQ(t.ui.shownPlots.size(), 1u);
}

// Outer rings have radius 160 around centres x 160 and x 480. On the log scale each 2 dB down
// multiplies the radius by 0.89, so -10 dB is 160 × 0.89^5 and -3 dB is 160 × 0.89^1.5. On the
// linear scale the radius is 160 × level / 60, so 57 gives 152.
TEST(PatternPlots, PolarGridHasItsRingsSpokesAndMinus3dBRingOnEitherScale) {
    const struct {
        int16_t style;
        double secondRing;  // -10 dB
        double minus3dB;
    } cases[] = {{0, 160 * std::pow(0.89, 5.0), 160 * std::pow(0.89, 1.5)},
                 {1, 160 * 50.0 / 60.0, 152}};
    for (const auto& c : cases) {
        PatternSession t;
        t.session.options.graphStyle = c.style;
        Canvas canvas = polarPlotPicture(t.session).canvas;
        auto rings = operationsOf(canvas, Kind::Ellipse, 9);
        // Rings come in pairs, one per centre for each level, so rings[2] is the -10 dB ring of
        // the first diagram.
        ASSERT_EQ(rings.size(), 12u) << c.style;  // 0 to -50 dB at both centres
        EXPECT_DOUBLE_EQ(rings[0].x1, 160);
        EXPECT_DOUBLE_EQ(rings[1].x1, 480);
        EXPECT_DOUBLE_EQ(rings[0].x2, 160);
        EXPECT_DOUBLE_EQ(rings[2].x2, c.secondRing) << c.style;
        // Vertical radii are squeezed by 0.9375 against horizontal ones.
        EXPECT_DOUBLE_EQ(rings[2].y2, 0.9375 * c.secondRing) << c.style;
        EXPECT_EQ(rings[0].pen, PenStyle::Solid);

        auto minus3 = operationsOf(canvas, Kind::Ellipse, 12);
        ASSERT_EQ(minus3.size(), 2u);
        EXPECT_EQ(minus3[0].pen, PenStyle::Dotted);
        EXPECT_DOUBLE_EQ(minus3[0].x2, c.minus3dB) << c.style;

        // Axes and spokes (solid, colour 9), ten-degree marks (dotted, colour 8).
        auto blue = operationsOf(canvas, Kind::Line, 9);
        EXPECT_EQ(blue.size(), 2u * (4 + 8));
        // The centre is at y 200 and forward points up: 200 - 0.9375 × 160 = 50.
        EXPECT_DOUBLE_EQ(blue[0].y2, 200 - 0.9375 * 160);  // forward axis of the H diagram
        auto marks = operationsOf(canvas, Kind::Line, 8);
        EXPECT_EQ(marks.size(), 2u * 24);
        EXPECT_EQ(marks[0].pen, PenStyle::Dotted);

        // Switching the -3 dB line off removes its ring, any line in colour 12 and its label.
        t.session.options.showMinus3dBLine = false;
        Canvas plain = polarPlotPicture(t.session).canvas;
        EXPECT_TRUE(operationsOf(plain, Kind::Ellipse, 12).empty());
        EXPECT_TRUE(operationsOf(plain, Kind::Line, 12).empty());
        EXPECT_EQ(textOperation(plain, "    -3db ").text, "");
    }
}

// Log scale: 0.89 per 2 dB below 60, so the floor 0 still lies 60 dB in, off the centre. Linear
// scale: 160 × level / 60, so 30 gives 80 and 66 gives 176, outside the outer ring.
TEST(PatternPlots, PolarTracesMapLevelsToRadiiOnEachScale) {
    const struct {
        const char* what;
        int16_t style;
        float value;
        double radius;
    } cases[] = {
        {"forward level, log", 0, 60, 160},
        {"the floor stays off the centre on the log scale", 0, 0, 160 * std::pow(0.89, 30.0)},
        {"10 dB down, log", 0, 50, 160 * std::pow(0.89, 5.0)},
        {"the floor is the centre on the linear scale", 1, 0, 0},
        {"30 dB down, linear", 1, 30, 80},
        {"above the forward level, outside the ring", 1, 66, 176},
    };
    for (const auto& c : cases) {
        Canvas canvas = Canvas::plotPicture();
        const PatternArray pattern = constantPattern(c.value);
        // Colour 5 and planes 2: two diagrams, each drawn as two mirrored halves of 240 segments,
        // giving 4 × 240 lines.
        drawPolarTraces(canvas, pattern, pattern, 5, c.style, 2);
        auto lines = operationsOf(canvas, Kind::Line, 5);
        ASSERT_EQ(lines.size(), 4u * 240) << c.what;
        // The first line runs from the H diagram's forward point, the last from the E diagram's
        // mirrored half to its back point.
        EXPECT_NEAR((200 - lines.front().y1) / 0.9375, c.radius, 1e-6) << c.what;
        EXPECT_NEAR(lines.front().x1, 160, 1e-6) << c.what;
        EXPECT_NEAR((lines.back().y2 - 200) / 0.9375, c.radius, 1e-6) << c.what;
        EXPECT_NEAR(lines.back().x2, 480, 1e-6) << c.what;
    }

    // One plane: only its diagram, both halves.
    const PatternArray pattern = fallingPattern(20);
    // Planes 0 draws only the E diagram around x 480, and planes 1 only the H diagram around x
    // 160; every point stays within the outer radius of its centre.
    for (int16_t planes : {0, 1}) {
        Canvas canvas = Canvas::plotPicture();
        drawPolarTraces(canvas, pattern, pattern, 2, 0, planes);
        auto lines = operationsOf(canvas, Kind::Line, 2);
        ASSERT_EQ(lines.size(), 2u * 240);
        const double centre = planes == 0 ? 480 : 160;
        for (const auto& line : lines) {
            EXPECT_LE(std::abs(line.x1 - centre), 160) << planes;
            EXPECT_LE(std::abs(line.x2 - centre), 160) << planes;
        }
        EXPECT_GT(lines[0].x2, centre);  // the right half first
        EXPECT_LT(lines[1].x2, centre);
    }
}

// Legends sit in four columns 31 apart from column 1, in colours 1 to 4: E Classic, E Nec2, H
// Classic, H Nec2. Only the falling traces have the Avg and Max line; the constant Classic H trace
// has none.
TEST(PatternPlots, LinearPlotNamesEachTraceWithItsLobeFigures) {
    PatternSession t;
    t.session.options.graphStyle = 2;
    t.session.options.patternCalcModel = 2;
    t.session.options.patternPlanes = 2;
    drawLinearPlot(t.session);
    ASSERT_EQ(t.ui.shownPlots.size(), 1u);
    const PlotPicture& plot = t.ui.shownPlots[0];
    EXPECT_EQ(plot.caption, "Linear Pattern Plot");
    EXPECT_EQ(plot.tag, "LINEAR");
    // Four traces, four legend columns in the 7-point font; a pattern without sidelobes counts
    // one with its back level.
    expectTexts(plot.canvas, {{"E & H FIELD PATTERN", "2,32@8", 0},
                              {"TEN CHARS.", "3,32@8", 0},
                              {"-3db ", "1.2,2@8", 0},
                              {"dB -30", "12,0@8", 0},
                              {"Deg.", "25.5,41@8", 0},
                              {" E Plane Using Classic ", "30,1@7", 1},
                              {"Avg.25.0  Max.25.0 dB Down", "32,1@7", 1},
                              {" E Plane Using Nec2 ( 21)", "30,32@7", 2},
                              {"Avg.30.0  Max.30.0 dB Down", "32,32@7", 2},
                              {" H Plane Using Classic ", "30,63@7", 3},
                              {" H Plane Using Nec2 ( 21)", "30,94@7", 4},
                              {"Avg.35.0  Max.35.0 dB Down", "32,94@7", 4}});
    EXPECT_EQ(placeOf(textOperation(plot.canvas, " 1  Sidelobes ")), "31,1@7");

    // Each trace is 240 segments in its own colour.
    for (int colour = 1; colour <= 4; ++colour)
        EXPECT_EQ(operationsOf(plot.canvas, Kind::Line, colour).size(), 240u) << colour;
    // A level above the forward one lies on the top gridline.
    for (const auto& line : operationsOf(plot.canvas, Kind::Line, 3))
        EXPECT_DOUBLE_EQ(line.y1, 7.5);

    // The frame has no top line; the -3 dB line is dotted red.
    auto frame = operationsOf(plot.canvas, Kind::Line, 9);
    // The frame's second line is the bottom, at y 345. With 60 dB spread from 7.5 to 345, that is
    // 5.625 per dB, so 3 dB down falls at 7.5 + 3 × 5.625 = 24.375.
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_DOUBLE_EQ(frame[1].y1, 345);
    EXPECT_DOUBLE_EQ(frame[1].y2, 345);
    auto minus3 = operationsOf(plot.canvas, Kind::Line, 12);
    ASSERT_EQ(minus3.size(), 1u);
    EXPECT_EQ(minus3[0].pen, PenStyle::Dotted);
    EXPECT_DOUBLE_EQ(minus3[0].y1, 24.375);
    EXPECT_EQ(operationsOf(plot.canvas, Kind::Line, 8).size(), 6u + 17u);
}

// The heading follows the planes and the legends follow the model: 0 is Classic only, 1 is Nec2
// only (with no segment count) and 2 is both. Finding no line in the colour after the last legend
// shows no extra trace was drawn.
TEST(PatternPlots, LinearPlotTracesFollowModelAndPlanes) {
    const struct {
        int16_t model;
        int16_t planes;
        const char* heading;
        std::vector<std::string> legends;  // in colours 1, 2, ...
    } cases[] = {
        {0, 0, "E FIELD PATTERN", {" E Plane Using Classic "}},
        {0, 2, "E & H FIELD PATTERN", {" E Plane Using Classic ", " H Plane Using Classic "}},
        {1, 1, "H FIELD PATTERN", {" H Plane Using Nec2 "}},
        {2, 0, "E FIELD PATTERN", {" E Plane Using Classic ", " E Plane Using Nec2 ( 21)"}},
        {2, 1, "H FIELD PATTERN", {" H Plane Using Classic ", " H Plane Using Nec2 ( 21)"}},
    };
    for (const auto& c : cases) {
        PatternSession t;
        t.session.options.patternCalcModel = c.model;
        t.session.options.patternPlanes = c.planes;
        Canvas canvas = linearPlotPicture(t.session).canvas;
        EXPECT_EQ(textOperation(canvas, c.heading).text, c.heading);
        for (size_t n = 0; n < c.legends.size(); ++n) {
            CanvasOperation legend = textOperation(canvas, c.legends[n]);
            EXPECT_EQ(legend.colour, static_cast<int>(n) + 1) << c.legends[n];
            EXPECT_EQ(placeOf(legend), "30," + std::to_string(1 + 31 * n) + "@7");
        }
        EXPECT_TRUE(
            operationsOf(canvas, Kind::Line, static_cast<int>(c.legends.size()) + 1).empty());
    }
}

}  // namespace
}  // namespace quelmar
