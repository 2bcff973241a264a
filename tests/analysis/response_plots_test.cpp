/*
 * Checks the drawing of the swept and overall frequency response plots by reading back the
 * operations recorded on their canvases. The clipping cases feed one curve into a single panel and
 * compare chosen operations as short text. The plot cases use a session whose curves are all
 * constant, with the NEC 2 gain at -1 so that it falls below its panel and adds nothing, then
 * count frames, grid lines, curve dots and segments by colour and locate texts. Frequency labels
 * are tested directly for a range of upper limits.
 */
#include "analysis/response_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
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

SweepCurve constantCurve(float value) {
    // Value-initialised, then every one of the kSweepPoints points is set to the same value.
    SweepCurve curve{};
    for (int k = 0; k < kSweepPoints; ++k)
        curve[k] = value;
    return curve;
}

// "dot x,y" or "line x1,y1 x2,y2".
std::string describe(const CanvasOperation& op) {
    // %g prints at most six significant digits without trailing zeros, so a cut at 340.1666 reads
    // 340.167.
    char buffer[96];
    if (op.kind == Kind::Dot) {
        std::snprintf(buffer, sizeof buffer, "dot %g,%g", op.x1, op.y1);
    } else {
        std::snprintf(buffer, sizeof buffer, "line %g,%g %g,%g", op.x1, op.y1, op.x2, op.y2);
    }
    return buffer;
}

TEST(ResponsePlots, CurvesAreCutAtThePanelEdgesAndRestartWithADot) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case draws one curve in colour 4, its points spacing units apart starting at firstX;
    // count is the expected number of operations.
    const struct {
        const char* what;
        CurvePanel panel;
        float usual;               // the value of every other point
        std::map<int, double> at;  // points with another value
        double firstX;
        double spacing;
        std::map<size_t, std::string> expected;  // operation index: operation
        size_t count;
    } cases[] = {
        {"a VSWR of 3.5 between visible points: cut at the top, then a dot",
         kOverallVswrPanel,
         2,
         {{10, 3.5}},
         16,
         12,
         {{0, "dot 16,90"},
          {1, "line 16,90 28,90"},
          {10, "line 124,90 132,15"},
          {11, "dot 148,90"},
          {12, "line 148,90 160,90"}},
         51},
        {"reactance of +60 and -60: cut at the top and the bottom of its panel",
         kSweepReactancePanel,
         0,
         {{1, 60}, {3, -60}},
         336,
         5,
         {{0, "dot 336,270"},
          {1, "line 336,270 340.167,195"},
          {2, "dot 346,270"},
          {3, "line 346,270 350.167,345"},
          {4, "dot 356,270"}},
         51},
        {"a gain of 0 lies on the sweep's base line",
         kSweepGainPanel,
         0,
         {},
         16,
         5,
         {{0, "dot 16,165"}, {50, "line 261,165 266,165"}},
         51},
        {"but is not drawn in the overall plot", kOverallGainPanel, 0, {}, 16, 12, {}, 0},
        {"overall gain falling to 0: cut at the bottom edge",
         kOverallGainPanel,
         5,
         {{1, 0}},
         16,
         12,
         {{0, "dot 16,307.5"}, {1, "line 16,307.5 28,345"}, {2, "dot 40,307.5"}},
         51},
        {"a value that is not a number lifts the pen",
         kSweepResistancePanel,
         40,
         {{1, nan}},
         336,
         5,
         {{0, "dot 336,90"}, {1, "dot 346,90"}, {2, "line 346,90 351,90"}},
         50},
    };
    // In the VSWR case a value of 2 sits at y 90 and 3.5 at -22.5, so the rise to the top edge at
    // 15 covers 75 of 112.5 units, two thirds of the 12-unit step: x 124 + 8 = 132; the point
    // beyond is skipped and the curve restarts with a dot.
    for (const auto& c : cases) {
        SweepCurve curve = constantCurve(c.usual);
        for (const auto& [k, value] : c.at)
            curve[static_cast<size_t>(k)] = static_cast<float>(value);
        // A fresh recording canvas per case, so operation indices start at 0.
        Canvas canvas = Canvas::plotPicture();
        // The reactance panel puts 0 at y 270 and 1.5 units per ohm, so its top at 195 is 50 ohms,
        // reached after 50 / 60 of the 5-unit step; a NaN point gets no segment on either side,
        // leaving 50 operations.
        drawClippedCurve(canvas, curve, c.panel, 4, c.firstX, c.spacing);
        const auto& ops = canvas.operations();
        // An overall gain of 0 lies on the bottom edge and draws nothing by itself, though a
        // segment falling to it is cut there.
        EXPECT_EQ(ops.size(), c.count) << c.what;
        for (const auto& [index, text] : c.expected) {
            ASSERT_LT(index, ops.size()) << c.what;
            EXPECT_EQ(describe(ops[index]), text) << c.what << " #" << index;
            // Every checked operation keeps the colour passed in.
            EXPECT_EQ(ops[index].colour, 4);
        }
    }
}

TEST(ResponsePlots, FrequencyLabelsTakeTheirPatternFromTheUpperLimit) {
    // The upper limit picks the decimals: 148 or 999.98 gives two, 29.7 three, 0.9 four and 1300
    // one, while 99.9995 and 999.985 fit none of these and print bare; the overall label drops the
    // zero before the point.
    const struct {
        float value;
        float to;
        const char* sweep;
        const char* overall;
    } cases[] = {
        {144, 148, "144.00", "144.00"},
        {146, 148, "146.00", "146.00"},
        {999.98f, 999.98f, "999.98", "999.98"},
        {28, 29.7f, "28.000", "28.000"},
        {0.5f, 0.9f, "0.5000", ".5000"},
        {1240, 1300, "1240.0", "1240.0"},
        {99.9f, 99.9995f, "99.9", "99.9"},  // between the ranges: the bare form
        {999.985f, 999.985f, "999.985", "999.985"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sweepFrequencyLabel(c.value, c.to), c.sweep) << c.value << " to " << c.to;
        EXPECT_EQ(overallFrequencyLabel(c.value, c.to), c.overall) << c.value << " to " << c.to;
    }
}

// The two models share every curve but the gain, and the GAMMA match is named in the overall
// legend.
struct SweepSession : testing::TestSession {
    SweepSession() {
        session.design = testing::threeElementCheck();
        session.design.title = "SIX EL";
        session.design.matchType = "GAMMA";
        SweepState& s = session.sweep;
        s.sweepFromMHz = 144;
        s.sweepToMHz = 148;
        s.of(ModelKind::Classic).gain = constantCurve(10);
        s.of(ModelKind::Classic).frontToBack = constantCurve(20);
        s.of(ModelKind::Classic).zinReal = constantCurve(50);
        s.of(ModelKind::Classic).zinImag = constantCurve(0);
        s.of(ModelKind::Classic).vswr = constantCurve(1.5f);
        s.of(ModelKind::Nec2).gain = constantCurve(-1);  // nowhere visible
        s.of(ModelKind::Nec2).frontToBack = constantCurve(20);
        s.of(ModelKind::Nec2).zinReal = constantCurve(50);
        s.of(ModelKind::Nec2).zinImag = constantCurve(0);
        s.of(ModelKind::Nec2).vswr = constantCurve(1.5f);
    }
};

TEST(ResponsePlots, SweepPlotHasFourPanelsLabelsAndBothLegends) {
    SweepSession t;
    // Both models, with gain in dBi.
    t.session.options.sweepCalcModel = 2;
    t.session.options.gainInDbi = 1;
    drawSweepPlot(t.session);
    ASSERT_EQ(t.ui.shownPlots.size(), 1u);
    const PlotPicture& plot = t.ui.shownPlots[0];
    EXPECT_EQ(plot.caption, " QUELMAR  VER 5.2 QZ9LUM - Swept Frequency Response");
    EXPECT_EQ(plot.tag, "SWEEP");
    const Canvas& canvas = plot.canvas;

    // The three frequency labels form one text, 11 spaces apart, drawn four times.
    const std::string labels =
        "144.00" + std::string(11, ' ') + "146.00" + std::string(11, ' ') + "148.00";
    std::vector<std::string> labelPlaces;
    for (const auto& op : operationsOf(canvas, Kind::Text)) {
        if (op.text == labels) labelPlaces.push_back(placeOf(op));
    }
    EXPECT_EQ(labelPlaces, (std::vector<std::string>{"12,0@8", "12,43@8", "25,0@8", "25,43@8"}));
    const struct {
        std::string text;
        std::string place;
        int colour;
    } texts[] = {
        {"G dBi", "0,18@8", 0},         {"Zin IMAG", "13,59@8", 0},
        {" -", "22,42.5@8", 0},         {" Classic", "26,4@8", 1},
        {" Nec 2 ( 21)", "26,60@8", 2}, {"QUELMAR Version 5.2   -   QZ9LUM ", "27,20@8", 0},
        {"SIX EL", "26,20@8", 0}};
    for (const auto& e : texts) {
        CanvasOperation op = textOperation(canvas, e.text);
        EXPECT_EQ(placeOf(op), e.place) << e.text;
        EXPECT_EQ(op.colour, e.colour) << e.text;
    }

    // Colour 9 draws the frame and colour 8 the dotted grid.
    EXPECT_EQ(operationsOf(canvas, Kind::Line, 9).size(), 8u);  // frame
    auto grid = operationsOf(canvas, Kind::Line, 8);
    EXPECT_EQ(grid.size(), 30u + 10u + 40u);
    EXPECT_EQ(grid[0].pen, PenStyle::Dotted);
    // Four Classic curves of 51 points; the NEC 2 gain lies below its panel and is not drawn.
    EXPECT_EQ(operationsOf(canvas, Kind::Dot, 1).size(), 4u);
    EXPECT_EQ(operationsOf(canvas, Kind::Line, 1).size(), 4u * 50);
    EXPECT_EQ(operationsOf(canvas, Kind::Dot, 2).size(), 3u);
    // The third curve is the resistance: 50 ohms at y 1.875 * 38 = 71.25.
    EXPECT_EQ(operationsOf(canvas, Kind::Dot, 1)[2].y1, 1.875 * (88 - 50));  // resistance

    // Classic alone in dBd: the label changes, nothing is drawn in colour 2, and looking up the
    // absent NEC 2 legend yields empty text.
    t.session.options.sweepCalcModel = 0;
    t.session.options.gainInDbi = 0;
    Canvas classic = sweepPlotPicture(t.session).canvas;
    EXPECT_EQ(textOperation(classic, "G dBd").text, "G dBd");
    EXPECT_TRUE(operationsOf(classic, Kind::Dot, 2).empty());
    EXPECT_EQ(textOperation(classic, " Nec 2 ( 21)").text, "");

    // All three models: Fast MoM named under Classic, clear of the title and the footer, on the
    // sweep and the overall plot alike (the overall plot names the match under NEC 2).
    t.session.options.sweepCalcModel = kAllModelsChoice;
    for (const PlotPicture& all : {sweepPlotPicture(t.session), overallPlotPicture(t.session)}) {
        EXPECT_EQ(placeOf(textOperation(all.canvas, " Fast MoM")), "27,4@8") << all.tag;
        EXPECT_EQ(placeOf(textOperation(all.canvas, " Classic")), "26,4@8") << all.tag;
    }
    t.session.options.sweepCalcModel = 0;

    // One element is refused with a message and no new plot.
    t.session.design.elementCount = 1;
    drawSweepPlot(t.session);
    EXPECT_EQ(t.ui.messageTexts(), std::vector<std::string>{"Insufficient Data"});
    EXPECT_EQ(t.ui.shownPlots.size(), 1u);
}

TEST(ResponsePlots, OverallPlotDrawsGainAndVswrPointByPoint) {
    SweepSession t;
    // NEC 2 only.
    t.session.options.sweepCalcModel = 1;
    drawOverallPlot(t.session);
    ASSERT_EQ(t.ui.shownPlots.size(), 1u);
    const PlotPicture& plot = t.ui.shownPlots[0];
    EXPECT_EQ(plot.caption, " QUELMAR  VERSION  5.2 QZ9LUM - Overall Frequency Response");
    EXPECT_EQ(plot.tag, "OVERALL");
    const Canvas& canvas = plot.canvas;
    const struct {
        std::string text;
        std::string place;
        int colour;
    } texts[] = {{"144.00", "12,0@8", 0},
                 {"146.00", "12,40@8", 0},
                 {"148.00", "12,80@8", 0},
                 {"144.40", "12,8@8", 0},
                 {"3", "0.5,0@8", 0},
                 {" V.S.W.R. ", "0,35@8", 0},
                 {" MATCHED GAIN dBd", "13,35@8", 0},
                 {" Nec 2 ( 21)", "26,60@8", 2},
                 {"GAMMA", "27,60@8", 0}};
    for (const auto& e : texts) {
        CanvasOperation op = textOperation(canvas, e.text);
        EXPECT_EQ(placeOf(op), e.place) << e.text;
        EXPECT_EQ(op.colour, e.colour) << e.text;
    }
    // 33 texts in colour 0 in all.
    EXPECT_EQ(operationsOf(canvas, Kind::Text, 0).size(), 22u + 6 + 2 + 3);
    EXPECT_EQ(operationsOf(canvas, Kind::Line, 9).size(), 4u);
    EXPECT_EQ(operationsOf(canvas, Kind::Line, 8).size(), 40u);
    EXPECT_EQ(textOperation(canvas, " Classic").text, "");

    // The NEC 2 gain lies below its panel; the VSWR curve is drawn alone.
    auto vswr = operationsOf(canvas, Kind::Line, 2);
    ASSERT_EQ(vswr.size(), 50u);
    EXPECT_EQ(describe(vswr[0]), "line 16,127.5 28,127.5");

    // Both models, both curves visible: gain and VSWR alternate point by point.
    t.session.options.sweepCalcModel = 0;
    Canvas classic = overallPlotPicture(t.session).canvas;
    std::vector<std::string> first;
    for (const auto& op : classic.operations()) {
        // Keeps the first four non-text operations in colour 1.
        if (op.colour == 1 && op.kind != Kind::Text && first.size() < 4)
            first.push_back(describe(op));
    }
    EXPECT_EQ(first, (std::vector<std::string>{"dot 16,270", "dot 16,127.5", "line 16,270 28,270",
                                               "line 16,127.5 28,127.5"}));
}

}  // namespace
}  // namespace quelmar
