// The Smith chart's recorded drawing: where impedances lie against the recorded rim, the VSWR
// circles, the marks of the band edges and the design frequency, and points that are off the
// chart.
#include "analysis/smith_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "commands/plot_commands.h"
#include "session/session.h"
#include "support/recorded_drawing.h"
#include "support/scripted_ui.h"

namespace quelmar {
namespace {

using testing::Kind;
using testing::operationsOf;
using testing::TestSession;

constexpr int kClassic = 1;
constexpr int kNec = 2;
constexpr double kTolerance = 1e-6;

// A sweep from 144 to 148 MHz of a design at 146 MHz (grid point 25).
struct SweptSession {
    TestSession t;
    Session& session = t.session;
    SweptSession() {
        session.design.frequencyMHz = 146;
        session.sweep.sweepFromMHz = 144;
        session.sweep.sweepToMHz = 148;
        session.options.sweepCalcModel = 0;
    }
    void classicImpedance(const std::function<float(int)>& resistance,
                          const std::function<float(int)>& reactance) {
        for (int k = 0; k < kSweepPoints; ++k) {
            session.sweep.of(ModelKind::Classic).zinReal[static_cast<size_t>(k)] = resistance(k);
            session.sweep.of(ModelKind::Classic).zinImag[static_cast<size_t>(k)] = reactance(k);
        }
    }
};

// The chart's rim as recorded: its centre and its radii in logical units.
struct Rim {
    double x = 0;
    double y = 0;
    double radiusX = 0;
    double radiusY = 0;
    double atX(double real) const { return x + real * radiusX; }
    double atY(double imag) const { return y - imag * radiusY; }
};

Rim rimOf(const Canvas& canvas) {
    const auto arcs = operationsOf(canvas, Kind::Arc, 9);
    EXPECT_EQ(arcs.size(), 1u);
    if (arcs.empty()) return {};
    return {arcs[0].x1, arcs[0].y1, arcs[0].x2, arcs[0].y2};
}

void expectAt(double x, double y, double expectedX, double expectedY) {
    EXPECT_NEAR(x, expectedX, kTolerance);
    EXPECT_NEAR(y, expectedY, kTolerance);
}

TEST(SmithChart, ImpedancesLieWhereTheirReflectionPutsThem) {
    struct Case {
        const char* name;
        float lineImpedance;
        float resistance;
        float reactance;
        double real;  // the expected point, the rim being 1
        double imag;
    };
    const Case cases[] = {
        {"50 ohms at the centre (line 0: 50 ohms)", 0, 50, 0, 0, 0},
        {"75 ohms at the centre of a 75 ohm line", 75, 75, 0, 0, 0},
        {"a line that is no impedance counts as 50", -75, 50, 0, 0, 0},
        {"a short circuit at the left edge", 0, 0, 0, -1, 0},
        {"+j50 at the top", 0, 0, 50, 0, 1},
        {"-j50 at the bottom", 50, 0, -50, 0, -1},
        {"150 ohms halfway to the right", 50, 150, 0, 0.5, 0},
        {"50 + j50", 0, 50, 50, 0.2, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SweptSession s;
        s.session.design.lineImpedance = c.lineImpedance;
        s.classicImpedance([&c](int) { return c.resistance; }, [&c](int) { return c.reactance; });
        const PlotPicture plot = smithChartPicture(s.session);
        EXPECT_EQ(plot.caption, kSmithCaption);
        EXPECT_EQ(plot.tag, kSweepTag);
        const Rim rim = rimOf(plot.canvas);
        const double px = rim.atX(c.real);
        const double py = rim.atY(c.imag);

        // The locus: a dot, then a line to each further point, all at the one point.
        const auto dots = operationsOf(plot.canvas, Kind::Dot, kClassic);
        ASSERT_EQ(dots.size(), 1u);
        expectAt(dots[0].x1, dots[0].y1, px, py);
        const auto lines = operationsOf(plot.canvas, Kind::Line, kClassic);
        ASSERT_EQ(lines.size(), static_cast<size_t>(kSweepPoints - 1));
        for (const auto& line : lines) {
            expectAt(line.x1, line.y1, px, py);
            expectAt(line.x2, line.y2, px, py);
        }
        // The band edges and the design frequency are marked there too.
        for (Kind kind : {Kind::Rectangle, Kind::FilledBox}) {
            const auto marks = operationsOf(plot.canvas, kind, kClassic);
            ASSERT_EQ(marks.size(), 1u);
            expectAt((marks[0].x1 + marks[0].x2) / 2, (marks[0].y1 + marks[0].y2) / 2, px, py);
        }
        const auto rings = operationsOf(plot.canvas, Kind::Arc, kClassic);
        ASSERT_EQ(rings.size(), 1u);
        expectAt(rings[0].x1, rings[0].y1, px, py);
    }
}

TEST(SmithChart, VswrCirclesBandEdgesAndTheDesignFrequency) {
    SweptSession s;
    s.session.design.lineImpedance = 50;
    s.session.options.sweepCalcModel = 2;
    // 25 ohms at the lower edge, 62.5 at the design frequency, 100 at the upper edge.
    s.classicImpedance([](int k) { return 25.0f + 1.5f * static_cast<float>(k); },
                       [](int) { return 0.0f; });
    s.session.sweep.of(ModelKind::Nec2).zinReal.fill(50);
    const PlotPicture plot = smithChartPicture(s.session);
    const Rim rim = rimOf(plot.canvas);

    // VSWR 1.5 and 2 are the circles of magnitude 0.2 and 1/3 around the centre, dotted.
    for (auto [colour, magnitude] : {std::pair{13, 0.2}, std::pair{12, 1.0 / 3}}) {
        const auto circles = operationsOf(plot.canvas, Kind::Arc, colour);
        ASSERT_EQ(circles.size(), 1u) << colour;
        expectAt(circles[0].x1, circles[0].y1, rim.x, rim.y);
        EXPECT_NEAR(circles[0].x2, magnitude * rim.radiusX, kTolerance);
        EXPECT_EQ(circles[0].pen, PenStyle::Dotted);
    }
    const auto lower = operationsOf(plot.canvas, Kind::Rectangle, kClassic).at(0);
    expectAt((lower.x1 + lower.x2) / 2, (lower.y1 + lower.y2) / 2, rim.atX(-1.0 / 3), rim.y);
    const auto upper = operationsOf(plot.canvas, Kind::FilledBox, kClassic).at(0);
    expectAt((upper.x1 + upper.x2) / 2, (upper.y1 + upper.y2) / 2, rim.atX(1.0 / 3), rim.y);
    const auto design = operationsOf(plot.canvas, Kind::Arc, kClassic).at(0);
    expectAt(design.x1, design.y1, rim.atX(12.5 / 112.5), rim.y);

    // Both models: the NEC 2 locus in its own colour, at the centre.
    const auto necDots = operationsOf(plot.canvas, Kind::Dot, kNec);
    ASSERT_EQ(necDots.size(), 1u);
    expectAt(necDots[0].x1, necDots[0].y1, rim.x, rim.y);
    EXPECT_EQ(testing::textOperation(plot.canvas, "144.00 MHz lower band edge").colour, 0);
    EXPECT_EQ(testing::textOperation(plot.canvas, "146.00 MHz design").colour, 0);
    EXPECT_EQ(testing::textOperation(plot.canvas, "normalised to 50 ohms").kind, Kind::Text);

    // A design frequency off the band has no mark, and the legend says so.
    s.session.design.frequencyMHz = 150;
    const PlotPicture off = smithChartPicture(s.session);
    EXPECT_TRUE(operationsOf(off.canvas, Kind::Arc, kClassic).empty());
    EXPECT_EQ(testing::textOperation(off.canvas, "150.00 MHz design, off band").kind, Kind::Text);
}

TEST(SmithChart, PointsOffTheChartLiftThePen) {
    SweptSession s;
    s.session.options.sweepCalcModel = 2;
    // Good points broken by a value that is not a number, a negative resistance and an infinite
    // reactance; the NEC 2 curves hold nothing usable at all.
    s.classicImpedance(
        [](int k) {
            if (k == 10) return std::numeric_limits<float>::quiet_NaN();
            if (k == 20) return -50.0f;
            return 40.0f;
        },
        [](int k) { return k == 30 ? std::numeric_limits<float>::infinity() : 10.0f; });
    s.session.sweep.of(ModelKind::Nec2).zinReal.fill(std::numeric_limits<float>::quiet_NaN());
    const PlotPicture plot = smithChartPicture(s.session);
    const Rim rim = rimOf(plot.canvas);

    EXPECT_EQ(operationsOf(plot.canvas, Kind::Dot, kClassic).size(), 4u);  // four runs of points
    EXPECT_EQ(operationsOf(plot.canvas, Kind::Line, kClassic).size(), 51u - 3 - 4);
    for (Kind kind : {Kind::Dot, Kind::Line, Kind::Rectangle, Kind::FilledBox, Kind::Arc}) {
        EXPECT_TRUE(operationsOf(plot.canvas, kind, kNec).empty());
    }
    for (const auto& op : plot.canvas.operations()) {
        for (double v : {op.x1, op.y1, op.x2, op.y2, op.startDegrees, op.endDegrees})
            ASSERT_TRUE(std::isfinite(v)) << op.text;
        if (op.kind == Kind::Line && op.colour == kClassic) {
            EXPECT_LE(std::hypot((op.x2 - rim.x) / rim.radiusX, (op.y2 - rim.y) / rim.radiusY),
                      1.0);
        }
    }
}

}  // namespace
}  // namespace quelmar
