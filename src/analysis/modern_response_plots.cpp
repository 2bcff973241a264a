// The modern response plots: the sweep in four panels (gain, front-to-back ratio, input
// resistance and reactance), the overall response in two (VSWR and matched gain), each panel's
// scale fitted to the curves of every model, and the Smith chart with its grid in ohms.
#include <algorithm>
#include <cmath>

#include "analysis/modern_layout.h"
#include "analysis/modern_plots.h"
#include "analysis/plot_data.h"
#include "analysis/smith_chart.h"
#include "design/physical_constants.h"
#include "design/text_encoding.h"
#include "drawing/canvas.h"

namespace quelmar {

namespace {

constexpr double kPanelGap = 50;  // between the two rows of panels, room for the labels
constexpr double kPanelsBottom = 440;
constexpr double kLeftPanelLeft = 66;
constexpr double kLeftPanelRight = 380;
constexpr double kRightPanelLeft = 460;
constexpr double kRightPanelRight = 770;  // room for half the last frequency's label
constexpr double kLegendTop = 482;
// The overall response's VSWR scale ends at most here, so that a band edge far off the match
// does not flatten the rest.
constexpr double kHighestVswr = 10;
constexpr double kLargestOnScale = 99999;

// The Smith chart: its centre and rim on the picture, and the column beside it.
constexpr double kChartCentreX = 262;
constexpr double kChartCentreY = 292;
constexpr double kChartRadius = 196;
constexpr double kChartColumn = 520;
constexpr double kGridValues[] = {0.2, 0.5, 1, 2, 5};

std::vector<double> bandFrequencies(const SweepState& sweep) {
    std::vector<double> x;
    for (int k = 0; k < kSweepPoints; ++k)
        x.push_back(sweepFrequency(sweep.sweepFromMHz, sweep.sweepToMHz, k));
    return x;
}

std::vector<double> curveValues(const SweepCurve& curve) {
    std::vector<double> values;
    for (int k = 0; k < kSweepPoints; ++k) {
        const double v = curve[static_cast<size_t>(k)];
        values.push_back(std::isfinite(v) ? v : std::nan(""));
    }
    return values;
}

// One panel: what it shows of each model and how its scale fits.
struct PanelLayout {
    const SweepCurve ModelSweep::*curve;
    std::string quantity;  // for the read-out
    std::string title;     // above the panel, with the unit
    std::string unit;
    double minimumSpan;
    int decimals;
    std::optional<double> lowest;   // the scale starts here (VSWR 1)
    std::optional<double> highest;  // and ends at most here
};

// The band as an axis: its edges, ticks at round frequencies between them.
AxisRange bandAxis(const SweepState& sweep, int maxSteps) {
    const double from = sweep.sweepFromMHz;
    const double to = sweep.sweepToMHz;
    if (!(to > from)) return {from - 0.5, from + 0.5, 0.5};
    return {from, to, roundStep(to - from, maxSteps)};
}

// Draws one panel and gives its read-out frame.
ReadoutFrame drawPanel(Canvas& canvas, const PlotData& data, const PanelLayout& layout, double left,
                       double top, double right, double bottom, const std::string& xTitle,
                       int maxXSteps) {
    const std::vector<ModelKind> models = modelsOfChoice(data.options.sweepCalcModel);
    const std::vector<double> x = bandFrequencies(data.sweep);
    double low = INFINITY;
    double high = -INFINITY;
    for (ModelKind model : models) {
        for (double v : curveValues(data.sweep.of(model).*layout.curve)) {
            // A value beyond any antenna's (a model's answer off the rails) stays off the scale,
            // so that the labels keep their width.
            if (!std::isfinite(v) || std::fabs(v) > kLargestOnScale) continue;
            if (layout.highest) v = std::min(v, *layout.highest);
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    if (layout.lowest) low = *layout.lowest;
    PlotFrame frame{left, top, right, bottom, bandAxis(data.sweep, maxXSteps), {}};
    frame.y = fittedRange(low, high, layout.minimumSpan, 5);
    if (layout.lowest) frame.y.from = std::max(frame.y.from, *layout.lowest);
    drawFrame(canvas, frame, layout.title, xTitle);

    // The design frequency, where it lies in the band.
    const double design = data.design.frequencyMHz;
    if (design >= frame.x.from && design <= frame.x.to) {
        canvas.setColour(kModernFaintInk);
        canvas.setPen(PenStyle::Dotted);
        canvas.line(frame.xAt(design), top, frame.xAt(design), bottom);
        canvas.setPen(PenStyle::Solid);
    }

    ReadoutFrame readout;
    readout.left = left;
    readout.top = top;
    readout.right = right;
    readout.bottom = bottom;
    readout.xFrom = frame.x.from;
    readout.xTo = frame.x.to;
    readout.yFrom = frame.y.from;
    readout.yTo = frame.y.to;
    readout.quantity = layout.quantity;
    readout.unit = layout.unit;
    readout.xUnit = "MHz";
    readout.decimals = layout.decimals;
    for (size_t k = 0; k < models.size(); ++k) {
        const std::vector<double> values = curveValues(data.sweep.of(models[k]).*layout.curve);
        canvas.setColour(modernTraceColour(k));
        drawClippedTrace(canvas, frame, x, values);
        readout.traces.push_back({modernShortModelName(models[k]), x, values});
    }
    canvas.setColour(kModernInk);
    return readout;
}

std::vector<LegendEntry> modelLegend(const PlotData& data) {
    std::vector<LegendEntry> entries;
    const std::vector<ModelKind> models = modelsOfChoice(data.options.sweepCalcModel);
    for (size_t k = 0; k < models.size(); ++k)
        entries.push_back(
            {modernTraceColour(k), PenStyle::Solid, modernModelName(models[k], data)});
    entries.push_back({kModernFaintInk, PenStyle::Dotted,
                       "design frequency " + fixedText(data.design.frequencyMHz, 3) + " MHz"});
    return entries;
}

std::string gainUnit(const PlotData& data) {
    return data.options.gainInDbi == 1 ? "dBi" : "dBd";
}

std::string bandText(const SweepState& sweep) {
    return fixedText(sweep.sweepFromMHz, 3) + " to " + fixedText(sweep.sweepToMHz, 3) + " MHz";
}

// The Smith chart's point of a reflection coefficient.
struct Point {
    double x = 0;
    double y = 0;
};
Point chartPoint(double real, double imag) {
    return {kChartCentreX + real * kChartRadius, kChartCentreY - imag * kChartRadius};
}

double degreesOf(double radians) {
    const double d = radians * 180 / kPi;
    return d < 0 ? d + 360 : d;
}

std::string ohmsText(double ohms) {
    return fixedText(ohms, std::fabs(ohms - std::round(ohms)) < 0.05 ? 0 : 1);
}

// A text just outside the rim at the point of the rim in the direction angle.
void rimText(Canvas& canvas, double angle, const std::string& text) {
    const double w = textWidth(canvas, text);
    const double h = canvas.letterHeight();
    const Point rim = chartPoint(std::cos(angle), std::sin(angle));
    const double middleX = rim.x + std::cos(angle) * (4 + w / 2);
    const double middleY = rim.y - std::sin(angle) * (3 + h / 2);
    textAt(canvas, middleX - w / 2, middleY - h / 2, text);
}

void drawChartGrid(Canvas& canvas, double z0) {
    canvas.setPen(PenStyle::Solid);
    canvas.setColour(kModernMinorGrid);
    for (double r : kGridValues) {
        const Point centre = chartPoint(r / (1 + r), 0);
        canvas.arc(centre.x, centre.y, kChartRadius / (1 + r), 0, 360);
    }
    for (double x : kGridValues) {
        // The circle of reactance x has its centre at (1, 1/x) and meets the rim where the
        // impedance is j x; the arc inside the rim runs from there to the open circuit at (1, 0).
        const double rimReal = (x * x - 1) / (x * x + 1);
        const double rimImag = 2 * x / (x * x + 1);
        const double rimAngle = degreesOf(std::atan2(rimImag - 1 / x, rimReal - 1));
        const Point upper = chartPoint(1, 1 / x);
        const Point lower = chartPoint(1, -1 / x);
        canvas.arc(upper.x, upper.y, kChartRadius / x, rimAngle, 270);
        canvas.arc(lower.x, lower.y, kChartRadius / x, 90, 360 - rimAngle);
    }
    canvas.setColour(kModernGrid);
    canvas.arc(kChartCentreX, kChartCentreY, kChartRadius, 0, 360);
    canvas.line(kChartCentreX - kChartRadius, kChartCentreY, kChartCentreX + kChartRadius,
                kChartCentreY);

    // The resistances above the real axis, right of where their circles cross it; the reactances
    // outside the rim; both in ohms on the chart's reference.
    canvas.setFontSize(8);
    canvas.setColour(kModernFaintInk);
    for (double r : kGridValues) {
        const Point crossing = chartPoint((r - 1) / (r + 1), 0);
        textAt(canvas, crossing.x + 2, crossing.y - canvas.letterHeight() - 1, ohmsText(r * z0));
    }
    for (double x : kGridValues) {
        const double angle = std::atan2(2 * x / (x * x + 1), (x * x - 1) / (x * x + 1));
        rimText(canvas, angle, "+j" + ohmsText(x * z0));
        rimText(canvas, -angle, "-j" + ohmsText(x * z0));
    }
    rimText(canvas, kPi, "0");
    canvas.setColour(kModernInk);
}

void vswrCircle(Canvas& canvas, double vswr, int colour) {
    canvas.setColour(colour);
    canvas.setPen(PenStyle::Dotted);
    canvas.arc(kChartCentreX, kChartCentreY, kChartRadius * (vswr - 1) / (vswr + 1), 0, 360);
    canvas.setPen(PenStyle::Solid);
}

void square(Canvas& canvas, Point p, bool filled) {
    if (filled) {
        canvas.filledBox(p.x - 3, p.y - 3, p.x + 3, p.y + 3);
    } else {
        canvas.rectangle(p.x - 3, p.y - 3, p.x + 3, p.y + 3);
    }
}

// The VSWR of an impedance on the chart's reference; nothing off the chart.
std::optional<double> vswrOf(float resistance, float reactance, float z0) {
    const auto g = reflectionOf(resistance, reactance, z0);
    if (!g) return std::nullopt;
    const double rho = std::hypot(g->real, g->imag);
    if (!(rho < 1)) return std::nullopt;
    return (1 + rho) / (1 - rho);
}

}  // namespace

PlotPicture modernSweepPicture(const PlotData& data) {
    PlotPicture plot;
    plot.caption = "Frequency Sweep";
    plot.tag = kSweepTag;
    plot.scale.axes = PlotAxes::Sweep;
    plot.canvas = modernCanvas();
    Canvas& canvas = plot.canvas;
    const double below = drawHeading(canvas, shownDesignText(data.design.title),
                                     "Frequency sweep, " + bandText(data.sweep));
    const double top = below + 24;
    const double middle = (top + kPanelsBottom - kPanelGap) / 2;
    const std::string gain = gainUnit(data);
    const PanelLayout panels[] = {
        {&ModelSweep::gain, "gain", "Gain (" + gain + ")", gain, 2, 2, {}, {}},
        {&ModelSweep::frontToBack, "F/B", "Front to back (dB)", "dB", 10, 1, {}, {}},
        {&ModelSweep::zinReal, "R", "Input resistance (ohm)", "ohm", 20, 1, {}, {}},
        {&ModelSweep::zinImag, "X", "Input reactance (ohm)", "ohm", 20, 1, {}, {}},
    };
    const double lefts[] = {kLeftPanelLeft, kRightPanelLeft};
    const double rights[] = {kLeftPanelRight, kRightPanelRight};
    for (int k = 0; k < 4; ++k) {
        const int column = k % 2;
        const bool lowerRow = k >= 2;
        const double panelTop = lowerRow ? middle + kPanelGap : top;
        const double panelBottom = lowerRow ? kPanelsBottom : middle;
        plot.readout.frames.push_back(drawPanel(canvas, data, panels[k], lefts[column], panelTop,
                                                rights[column], panelBottom,
                                                lowerRow ? "Frequency (MHz)" : "", 5));
    }
    drawLegendRow(canvas, kLeftPanelLeft, kLegendTop, kRightPanelRight, modelLegend(data));
    return plot;
}

PlotPicture modernOverallPicture(const PlotData& data) {
    PlotPicture plot;
    plot.caption = "Overall Response";
    plot.tag = kOverallTag;
    plot.scale.axes = PlotAxes::Overall;
    plot.canvas = modernCanvas();
    Canvas& canvas = plot.canvas;
    const double below =
        drawHeading(canvas, shownDesignText(data.design.title),
                    "Overall response with the matching network, " + bandText(data.sweep));
    const double top = below + 24;
    const double middle = (top + kPanelsBottom - kPanelGap) / 2;
    const std::string gain = gainUnit(data);
    const PanelLayout vswr{&ModelSweep::vswr, "VSWR", "VSWR", "", 0.5, 2, 1.0, kHighestVswr};
    const PanelLayout matched{
        &ModelSweep::gain, "gain", "Matched gain (" + gain + ")", gain, 2, 2, {}, {}};
    plot.readout.frames.push_back(
        drawPanel(canvas, data, vswr, kLeftPanelLeft, top, kRightPanelRight, middle, "", 10));
    plot.readout.frames.push_back(drawPanel(canvas, data, matched, kLeftPanelLeft,
                                            middle + kPanelGap, kRightPanelRight, kPanelsBottom,
                                            "Frequency (MHz)", 10));
    drawLegendRow(canvas, kLeftPanelLeft, kLegendTop, kRightPanelRight, modelLegend(data));
    return plot;
}

PlotPicture modernSmithPicture(const PlotData& data) {
    PlotPicture plot;
    plot.caption = kSmithCaption;
    plot.tag = kSweepTag;
    plot.scale.axes = PlotAxes::Smith;
    const float z0 = smithReferenceOhms(data.design);
    plot.scale.referenceOhms = z0;
    plot.canvas = modernCanvas();
    Canvas& canvas = plot.canvas;
    drawHeading(canvas, shownDesignText(data.design.title),
                "Smith chart of the input impedance, " + bandText(data.sweep) + ", reference " +
                    ohmsText(z0) + " ohm");
    drawChartGrid(canvas, z0);
    vswrCircle(canvas, 1.5, kModernSecondAccent);
    vswrCircle(canvas, 2, kModernAccent);

    ReadoutFrame readout;
    readout.kind = ReadoutKind::Smith;
    readout.left = kChartCentreX - kChartRadius;
    readout.right = kChartCentreX + kChartRadius;
    readout.top = kChartCentreY - kChartRadius;
    readout.bottom = kChartCentreY + kChartRadius;
    readout.yFrom = z0;

    const std::vector<ModelKind> models = modelsOfChoice(data.options.sweepCalcModel);
    const std::vector<double> frequencies = bandFrequencies(data.sweep);
    std::vector<TableRow> rows = {{kModernFaintInk, {"Model", "Lowest", "at"}},
                                  {kModernFaintInk, {"", "VSWR", "MHz"}}};
    for (size_t k = 0; k < models.size(); ++k) {
        const ModelSweep& curves = data.sweep.of(models[k]);
        canvas.setColour(modernTraceColour(k));
        std::optional<Point> previous;
        std::optional<double> lowest;
        double lowestAt = 0;
        for (size_t i = 0; i < kSweepPoints; ++i) {
            const auto g = reflectionOf(curves.zinReal[i], curves.zinImag[i], z0);
            if (!g) {
                previous.reset();
                continue;
            }
            const Point p = chartPoint(g->real, g->imag);
            if (previous) canvas.line(previous->x, previous->y, p.x, p.y);
            previous = p;
            if (i == 0) square(canvas, p, false);
            if (i == kSweepPoints - 1) square(canvas, p, true);
            const auto vswr = vswrOf(curves.zinReal[i], curves.zinImag[i], z0);
            if (vswr && (!lowest || *vswr < *lowest)) {
                lowest = vswr;
                lowestAt = frequencies[i];
            }
        }
        rows.push_back({modernTraceColour(k),
                        {modernShortModelName(models[k]), lowest ? fixedText(*lowest, 2) : "-",
                         lowest ? fixedText(lowestAt, 3) : "-"}});
    }
    canvas.setColour(kModernInk);

    std::vector<LegendEntry> entries;
    for (size_t k = 0; k < models.size(); ++k)
        entries.push_back(
            {modernTraceColour(k), PenStyle::Solid, modernModelName(models[k], data)});
    entries.push_back({kModernSecondAccent, PenStyle::Dotted, "VSWR 1.5"});
    entries.push_back({kModernAccent, PenStyle::Dotted, "VSWR 2"});
    double y = drawLegend(canvas, kChartColumn, 80, entries) + 4;
    canvas.setColour(kModernInk);
    square(canvas, {kChartColumn + 12, y + canvas.letterHeight() / 2}, false);
    textAt(canvas, kChartColumn + 30, y,
           "lower edge " + fixedText(data.sweep.sweepFromMHz, 3) + " MHz");
    y += canvas.letterHeight() + 2;
    square(canvas, {kChartColumn + 12, y + canvas.letterHeight() / 2}, true);
    textAt(canvas, kChartColumn + 30, y,
           "upper edge " + fixedText(data.sweep.sweepToMHz, 3) + " MHz");
    y += canvas.letterHeight() + 16;
    y = drawTable(canvas, kChartColumn, y, {10, 7, 9}, rows, 2);
    canvas.setColour(kModernFaintInk);
    textAt(canvas, kChartColumn, y + 8, "Upper half inductive (+j),");
    textAt(canvas, kChartColumn, y + 8 + canvas.letterHeight(), "lower half capacitive (-j);");
    textAt(canvas, kChartColumn, y + 8 + 2 * canvas.letterHeight(), "grid values in ohm.");
    canvas.setColour(kModernInk);
    plot.readout.frames.push_back(std::move(readout));
    return plot;
}

}  // namespace quelmar
