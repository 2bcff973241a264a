// The modern pattern plots: every model's traces on one diagram (E plane solid, H plane dotted),
// levels in dB relative to the forward direction on a linear dB scale whose floor fits the
// pattern, and each trace's beamwidth, sidelobes and front-to-back ratio in a table beside it.
#include <algorithm>
#include <cmath>

#include "analysis/lobe_analysis.h"
#include "analysis/modern_layout.h"
#include "analysis/modern_plots.h"
#include "analysis/plot_data.h"
#include "design/physical_constants.h"
#include "design/text_encoding.h"
#include "drawing/canvas.h"

namespace quelmar {

namespace {

// The polar diagram: its centre and rim on the picture.
constexpr double kPolarCentreX = 262;
constexpr double kPolarCentreY = 288;
constexpr double kPolarRadius = 190;
// The rectangular plot's frame.
constexpr double kFrameLeft = 60;
constexpr double kFrameRight = 478;
constexpr double kFrameBottom = 440;
// The column of the legend and the table, right of either plot.
constexpr double kSideColumn = 496;
constexpr double kSideTop = 76;
// A pattern value is the level relative to forward plus this.
constexpr double kPatternOffsetDb = 60;

struct PatternTrace {
    const PatternArray* pattern = nullptr;
    std::string model;  // modernModelName
    std::string shortModel;
    char plane = 'E';
    int colour = kModernInk;
    PenStyle pen = PenStyle::Solid;
    LobeFigures lobes;
    float beamwidth = 0;  // radians, 0 when the level never fell 3 dB
};

// The traces the options ask for: each model's E plane, then its H plane, in the model's colour.
std::vector<PatternTrace> patternTraces(const PlotData& data) {
    const int16_t planes = data.options.patternPlanes;
    const std::vector<ModelKind> models = modelsOfChoice(data.options.patternCalcModel);
    std::vector<PatternTrace> traces;
    for (size_t k = 0; k < models.size(); ++k) {
        const ModelPattern& pattern = data.patterns.of(models[k]);
        const std::string model = modernModelName(models[k], data);
        if (planes == 0 || planes == 2) {
            traces.push_back({&pattern.e,
                              model,
                              modernShortModelName(models[k]),
                              'E',
                              modernTraceColour(k),
                              PenStyle::Solid,
                              {},
                              pattern.beamwidthE});
        }
        if (planes == 1 || planes == 2) {
            traces.push_back({&pattern.h,
                              model,
                              modernShortModelName(models[k]),
                              'H',
                              modernTraceColour(k),
                              planes == 2 ? PenStyle::Dotted : PenStyle::Solid,
                              {},
                              pattern.beamwidthH});
        }
    }
    for (PatternTrace& trace : traces)
        trace.lobes = analyseLobes(*trace.pattern, data.options.sidelobeFloorDb);
    return traces;
}

double levelOf(float patternValue) {
    return static_cast<double>(patternValue) - kPatternOffsetDb;
}

// The scale's floor: 10 dB below the deepest figure the table gives (the strongest sidelobe and
// the back level of every trace), on whole 10 dB, from -20 to -60 dB; its steps 10 dB, or 5 dB
// on a scale of 20 dB.
AxisRange levelRange(const std::vector<PatternTrace>& traces) {
    double deepest = 10;
    for (const PatternTrace& trace : traces) {
        deepest = std::max(deepest, static_cast<double>(trace.lobes.strongest));
        deepest = std::max(deepest, static_cast<double>(dbDown((*trace.pattern)[240])));
    }
    const double floor = std::clamp(std::ceil((deepest + 10) / 10) * 10, 20.0, 60.0);
    return {-floor, 0, floor <= 20 ? 5.0 : 10.0};
}

std::string heading(const PlotData& data, const char* kind) {
    return std::string(kind) + " at " + fixedText(data.design.frequencyMHz, 3) +
           " MHz, levels in dB relative to the forward direction";
}

// The legend and the figures table in the column beside the plot.
void drawSideColumn(Canvas& canvas, const std::vector<PatternTrace>& traces, bool minus3dB) {
    std::vector<LegendEntry> entries;
    for (const PatternTrace& trace : traces)
        entries.push_back({trace.colour, trace.pen, trace.model + ", " + trace.plane + " plane"});
    if (minus3dB) entries.push_back({kModernAccent, PenStyle::Dotted, "-3 dB"});
    double y = drawLegend(canvas, kSideColumn, kSideTop, entries) + 14;

    std::vector<TableRow> rows = {
        {kModernFaintInk, {"Trace", "Width", "Lobes", "Max", "Avg", "F/B"}},
        {kModernFaintInk, {"", "deg", "", "dB", "dB", "dB"}}};
    for (const PatternTrace& trace : traces) {
        const double width = trace.beamwidth * 180.0 / kPi;
        rows.push_back(
            {trace.colour,
             {trace.shortModel + " " + trace.plane, trace.beamwidth > 0 ? fixedText(width, 1) : "-",
              std::to_string(trace.lobes.count), fixedText(-trace.lobes.strongest, 1),
              fixedText(-trace.lobes.average, 1), fixedText(dbDown((*trace.pattern)[240]), 1)}});
    }
    y = drawTable(canvas, kSideColumn, y, {10, 5, 5, 5, 5, 4}, rows, 2);
    canvas.setColour(kModernFaintInk);
    textAt(canvas, kSideColumn, y + 6, "Width: between the -3 dB points.");
    textAt(canvas, kSideColumn, y + 6 + canvas.letterHeight(),
           "Lobes: sidelobes counted; Max, Avg:");
    textAt(canvas, kSideColumn, y + 6 + 2 * canvas.letterHeight(),
           "their levels; F/B: front to back.");
    canvas.setColour(kModernInk);
}

ReadoutTrace readoutTrace(const PatternTrace& trace, bool mirrored) {
    ReadoutTrace out;
    out.name =
        trace.shortModel + " " + trace.plane;  // as the table names it, short for the status line
    if (mirrored) {
        for (int j = kPatternDirections - 1; j > 0; --j) {
            out.x.push_back(-0.75 * j);
            out.values.push_back(levelOf((*trace.pattern)[static_cast<size_t>(j)]));
        }
    }
    for (int j = 0; j < kPatternDirections; ++j) {
        out.x.push_back(0.75 * j);
        out.values.push_back(levelOf((*trace.pattern)[static_cast<size_t>(j)]));
    }
    return out;
}

// The point of the polar diagram at an angle clockwise from straight up and a level in dB.
struct Point {
    double x = 0;
    double y = 0;
};
Point polarPoint(double degrees, double level, const AxisRange& range) {
    const double r =
        kPolarRadius * std::clamp((level - range.from) / (range.to - range.from), 0.0, 1.0);
    const double angle = degrees * kPi / 180;
    return {kPolarCentreX + r * std::sin(angle), kPolarCentreY - r * std::cos(angle)};
}

void drawPolarGrid(Canvas& canvas, const AxisRange& range, bool minus3dB) {
    canvas.setPen(PenStyle::Solid);
    const int rings = static_cast<int>(std::lround((range.to - range.from) / range.step));
    for (int i = 0; i < rings; ++i) {
        const double level = range.to - i * range.step;
        canvas.setColour(i == 0 ? kModernGrid : kModernMinorGrid);
        const double r = polarPoint(180, level, range).y - kPolarCentreY;
        canvas.arc(kPolarCentreX, kPolarCentreY, r, 0, 360);
    }
    for (int degrees = 0; degrees < 360; degrees += 30) {
        canvas.setColour(degrees % 90 == 0 ? kModernGrid : kModernMinorGrid);
        const Point rim = polarPoint(degrees, range.to, range);
        canvas.line(kPolarCentreX, kPolarCentreY, rim.x, rim.y);
    }
    if (minus3dB) {
        canvas.setColour(kModernAccent);
        canvas.setPen(PenStyle::Dotted);
        const double r = polarPoint(180, -3, range).y - kPolarCentreY;
        canvas.arc(kPolarCentreX, kPolarCentreY, r, 0, 360);
        canvas.setPen(PenStyle::Solid);
    }

    // The angles every 30 degrees outside the rim, each text just off the rim in its direction.
    canvas.setFontSize(8);
    canvas.setColour(kModernInk);
    for (int degrees = 0; degrees < 360; degrees += 30) {
        const std::string text = degrees == 0 ? "0 deg" : std::to_string(degrees);
        const double angle = degrees * kPi / 180;
        const double w = textWidth(canvas, text);
        const double h = canvas.letterHeight();
        const Point rim = polarPoint(degrees, range.to, range);
        const double middleX = rim.x + std::sin(angle) * (4 + w / 2);
        const double middleY = rim.y - std::cos(angle) * (3 + h / 2);
        textAt(canvas, middleX - w / 2, middleY - h / 2, text);
    }
    // The levels of the rings down the back direction, inside each ring.
    canvas.setColour(kModernFaintInk);
    for (int i = 0; i < rings; ++i) {
        const double level = range.to - i * range.step;
        const Point p = polarPoint(180, level, range);
        textAt(canvas, p.x + 3, p.y - canvas.letterHeight() - 1,
               tickText(level, range.step) + " dB");
    }
    canvas.setColour(kModernInk);
}

}  // namespace

PlotPicture modernPolarPicture(const PlotData& data) {
    PlotPicture plot;
    plot.caption = "Pattern Plot";
    plot.tag = kPolarTag;
    plot.scale.axes = PlotAxes::Polar;
    plot.canvas = modernCanvas();
    Canvas& canvas = plot.canvas;

    const std::vector<PatternTrace> traces = patternTraces(data);
    const AxisRange range = levelRange(traces);
    drawHeading(canvas, shownDesignText(data.design.title), heading(data, "Radiation pattern"));
    drawPolarGrid(canvas, range, data.options.showMinus3dBLine);

    ReadoutFrame frame;
    frame.kind = ReadoutKind::Polar;
    frame.left = kPolarCentreX - kPolarRadius;
    frame.right = kPolarCentreX + kPolarRadius;
    frame.top = kPolarCentreY - kPolarRadius;
    frame.bottom = kPolarCentreY + kPolarRadius;
    frame.yFrom = range.from;
    frame.yTo = range.to;
    frame.quantity = "level";
    frame.unit = "dB";
    frame.xUnit = "deg";
    for (const PatternTrace& trace : traces) {
        // Down both sides from the forward point to the back.
        canvas.setColour(trace.colour);
        canvas.setPen(trace.pen);
        for (double side : {1.0, -1.0}) {
            Point previous = polarPoint(0, levelOf((*trace.pattern)[0]), range);
            for (int j = 1; j < kPatternDirections; ++j) {
                const Point now = polarPoint(
                    side * 0.75 * j, levelOf((*trace.pattern)[static_cast<size_t>(j)]), range);
                canvas.line(previous.x, previous.y, now.x, now.y);
                previous = now;
            }
        }
        frame.traces.push_back(readoutTrace(trace, false));
    }
    canvas.setPen(PenStyle::Solid);
    drawSideColumn(canvas, traces, data.options.showMinus3dBLine);
    plot.readout.frames.push_back(std::move(frame));
    return plot;
}

PlotPicture modernRectangularPicture(const PlotData& data) {
    PlotPicture plot;
    plot.caption = "Linear Pattern Plot";
    plot.tag = kLinearTag;
    plot.scale.axes = PlotAxes::Linear;
    plot.canvas = modernCanvas();
    Canvas& canvas = plot.canvas;

    const std::vector<PatternTrace> traces = patternTraces(data);
    const double below =
        drawHeading(canvas, shownDesignText(data.design.title), heading(data, "Radiation pattern"));
    PlotFrame frame;
    frame.left = kFrameLeft;
    frame.right = kFrameRight;
    frame.top = below + 30;
    frame.bottom = kFrameBottom;
    frame.x = {-180, 180, 30};
    frame.y = levelRange(traces);
    drawFrame(canvas, frame, "Level (dB)", "Angle from the forward direction (deg)", 2);
    if (data.options.showMinus3dBLine) {
        canvas.setColour(kModernAccent);
        canvas.setPen(PenStyle::Dotted);
        canvas.line(frame.left, frame.yAt(-3), frame.right, frame.yAt(-3));
        canvas.setPen(PenStyle::Solid);
    }

    ReadoutFrame readout;
    readout.kind = ReadoutKind::Cartesian;
    readout.left = frame.left;
    readout.right = frame.right;
    readout.top = frame.top;
    readout.bottom = frame.bottom;
    readout.xFrom = frame.x.from;
    readout.xTo = frame.x.to;
    readout.yFrom = frame.y.from;
    readout.yTo = frame.y.to;
    readout.quantity = "level";
    readout.unit = "dB";
    readout.xUnit = "deg";
    for (const PatternTrace& trace : traces) {
        ReadoutTrace points = readoutTrace(trace, true);
        canvas.setColour(trace.colour);
        canvas.setPen(trace.pen);
        drawClippedTrace(canvas, frame, points.x, points.values);
        readout.traces.push_back(std::move(points));
    }
    canvas.setPen(PenStyle::Solid);
    drawSideColumn(canvas, traces, data.options.showMinus3dBLine);
    plot.readout.frames.push_back(std::move(readout));
    return plot;
}

}  // namespace quelmar
