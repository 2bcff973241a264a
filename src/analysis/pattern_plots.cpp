#include "analysis/pattern_plots.h"

#include <cmath>
#include <vector>

#include "analysis/lobe_analysis.h"
#include "analysis/plot_data.h"
#include "design/messages.h"
#include "design/model_kind.h"
#include "design/number_forms.h"
#include "design/physical_constants.h"
#include "design/text_encoding.h"
#include "drawing/canvas.h"

namespace quelmar {

namespace {

constexpr double kFullRadius = 160;
constexpr double kCentreY = 200;
constexpr double kCentresX[] = {160, 480};  // the H diagram on the left, the E diagram on the right
// Vertical offsets shrink by 600/640 so that the diagrams come out round on the picture's pixels.
constexpr double kRoundness = 0.9375;
// The log scale's radius shrinks by this factor for every 2 dB down.
constexpr double kLogScaleStep = 0.89;
// The linear plot: an angle of d degrees lies at x = 3 d + 50, a level of L dB down at
// y = (3 L + 4) x 1.875; the frame runs from 0 to 180 degrees and from 0 to 60 dB down.
constexpr double kLinearLeft = 50;
constexpr double kLinearRight = 590;
constexpr double kLinearTop = 7.5;
constexpr double kLinearBottom = 345;
constexpr double kLinearYScale = 1.875;
constexpr double kPatternFloorDb = 60;

struct Point {
    double x = 0;
    double y = 0;
};

// The point at radius r and angle degrees (clockwise from straight up) of the diagram centred at
// centreX; mirrored takes the left half.
Point polarPoint(double centreX, double degrees, double r, bool mirrored = false) {
    const double angle = degrees * kPi / 180.0;
    const double dx = r * std::sin(angle);
    return {mirrored ? centreX - dx : centreX + dx, kCentreY - kRoundness * r * std::cos(angle)};
}

void line(Canvas& canvas, Point from, Point to) {
    canvas.line(from.x, from.y, to.x, to.y);
}

void textAt(Canvas& canvas, double row, double column, const std::string& text) {
    canvas.placeTextCursor(row, column);
    canvas.print(text);
}

// The radius of a pattern value as a fraction of full scale: every 2 dB down shrinks it by 0.89
// on the log scale (the floor still lies off the centre); on the linear scale 60 dB down is the
// centre.
double radiusFraction(float value, int16_t graphStyle) {
    if (graphStyle == 1) return value / 60.0;
    return std::pow(kLogScaleStep, (60.0 - value) / 2.0);
}

// The dB down from forward that a radius fraction stands for (radiusFraction turned round).
double levelDownOf(double fraction, int16_t graphStyle) {
    if (graphStyle == 1) return kPatternFloorDb * (1 - fraction);
    return 2 * std::log(fraction) / std::log(kLogScaleStep);
}

// A level of down dB below forward, as the read-out of a click writes it.
std::string levelText(double down) {
    if (!(down <= kPatternFloorDb)) return "below -60 dB";
    return patternForm(0.0 - down, "##0.0") + " dB";  // 0 - 0 is +0, so no "-0.0"
}

std::string angleText(double degrees) {
    return patternForm(degrees, "##0.0") + " deg";
}

struct Rings {
    double radius[7] = {};  // 0, -10, ..., -60 dB; the last is not drawn
    double minus3dB = 0;
};

Rings ringRadii(int16_t graphStyle) {
    Rings rings;
    for (int i = 0; i <= 6; ++i) {
        rings.radius[i] = graphStyle == 1 ? kFullRadius * (60.0 - 10.0 * i) / 60.0
                                          : kFullRadius * std::pow(0.89, 5.0 * i);
    }
    rings.minus3dB =
        graphStyle == 1 ? kFullRadius * 57.0 / 60.0 : kFullRadius * std::pow(0.89, 1.5);
    return rings;
}

std::string beamwidthDegrees(float radians) {
    return patternForm(static_cast<double>(radians) * 180.0 / kPi, "##0.#");
}

struct LinearTrace {
    const PatternArray* pattern;
    int colour;
    std::string legend;
};

// What a trace's legend says of its model: with two models the NEC 2 trace also gives its
// segments per element.
std::string modelInLegend(ModelKind model, bool severalModels, const std::string& segments) {
    switch (model) {
        case ModelKind::Nec2:
            return severalModels ? "Nec2 (" + segments + ")" : "Nec2 ";
        case ModelKind::Mom:
            return "Fast MoM ";
        case ModelKind::Classic:
            break;
    }
    return "Classic ";
}

// The E traces of the models in order, then their H traces: the E traces in colours 1, 2, ...,
// the H traces after them (from colour 1 when only H is drawn).
std::vector<LinearTrace> linearTraces(const PlotData& data) {
    const std::vector<ModelKind> models = modelsOfChoice(data.options.patternCalcModel);
    const int16_t planes = data.options.patternPlanes;
    const bool several = models.size() > 1;
    const int count = static_cast<int>(models.size());
    std::vector<LinearTrace> traces;
    if (planes == 0 || planes == 2) {
        for (int k = 0; k < count; ++k) {
            const ModelKind model = models[static_cast<size_t>(k)];
            traces.push_back(
                {&data.patterns.of(model).e, 1 + k,
                 " E Plane Using " + modelInLegend(model, several, data.design.lastSegments)});
        }
    }
    if (planes == 1 || planes == 2) {
        const int first = planes == 1 ? 1 : 1 + count;
        for (int k = 0; k < count; ++k) {
            const ModelKind model = models[static_cast<size_t>(k)];
            traces.push_back(
                {&data.patterns.of(model).h, first + k,
                 " H Plane Using " + modelInLegend(model, several, data.design.lastSegments)});
        }
    }
    return traces;
}

const char* linearHeading(int16_t planes) {
    if (planes == 0) return "E FIELD PATTERN";
    if (planes == 1) return "H FIELD PATTERN";
    return "E & H FIELD PATTERN";
}

}  // namespace

std::string centreText(const std::string& text, int width) {
    const int n = static_cast<int>(text.size());
    if (width <= 0) return "";
    if (n >= width) return text.substr(0, static_cast<size_t>(width));
    const int front = static_cast<int>(roundHalfEven((width - n) / 2.0));
    return std::string(static_cast<size_t>(front), ' ') + text +
           std::string(static_cast<size_t>(width - n - front), ' ');
}

void drawPolarTraces(Canvas& canvas, const PatternArray& hArray, const PatternArray& eArray,
                     int colourIndex, int16_t graphStyle, int16_t patternPlanes) {
    canvas.setPen(PenStyle::Solid);
    canvas.setColour(colourIndex);
    const bool drawE = patternPlanes == 0 || patternPlanes == 2;
    const bool drawH = patternPlanes == 1 || patternPlanes == 2;
    Point previous[4];  // H right, H mirrored, E right, E mirrored
    for (int j = 0; j < kPatternDirections; ++j) {
        const double degrees = 0.75 * j;
        const double rH = kFullRadius * radiusFraction(hArray[j], graphStyle);
        const double rE = kFullRadius * radiusFraction(eArray[j], graphStyle);
        const Point now[4] = {
            polarPoint(kCentresX[0], degrees, rH), polarPoint(kCentresX[0], degrees, rH, true),
            polarPoint(kCentresX[1], degrees, rE), polarPoint(kCentresX[1], degrees, rE, true)};
        if (j > 0) {
            if (drawH) {
                line(canvas, previous[0], now[0]);
                line(canvas, previous[1], now[1]);
            }
            if (drawE) {
                line(canvas, previous[2], now[2]);
                line(canvas, previous[3], now[3]);
            }
        }
        for (int k = 0; k < 4; ++k)
            previous[k] = now[k];
    }
}

PlotPicture polarPlotPicture(const PlotData& data) {
    const DesignRecord& design = data.design;
    const ProgramOptions& options = data.options;
    const PatternState& patterns = data.patterns;
    PlotPicture plot;
    plot.caption = "Pattern Plot";
    plot.tag = kPolarTag;
    plot.scale.axes = PlotAxes::Polar;
    plot.scale.graphStyle = options.graphStyle;
    Canvas& canvas = plot.canvas;
    canvas.clear();
    canvas.setColour(kBlack);
    canvas.setFontSize(8);

    textAt(canvas, 0, 0, kProgramCaption);
    textAt(canvas, 1, 0,
           std::string(30, ' ') + shownDesignText(centreText(design.title, 27)) + "  ");
    textAt(canvas, 2.5, 0,
           "                    0 DEG    " + std::string(27, ' ') + "       0 DEG ");
    textAt(canvas, 25.5, 0,
           "                  H PATTERN           10 dB PER DIV.         E PATTERN     ");

    const Rings rings = ringRadii(options.graphStyle);
    const double outer = rings.radius[0];

    canvas.setPen(PenStyle::Solid);
    canvas.setColour(kBlue);
    for (double degrees : {0.0, 90.0, 180.0, 270.0}) {
        for (double cx : kCentresX)
            line(canvas, {cx, kCentreY}, polarPoint(cx, degrees, outer));
    }
    for (double degrees = 30; degrees < 360; degrees += 30) {
        if (std::fmod(degrees, 90.0) == 0) continue;
        for (double cx : kCentresX)
            line(canvas, polarPoint(cx, degrees, rings.radius[5]), polarPoint(cx, degrees, outer));
    }
    canvas.setPen(PenStyle::Dotted);
    canvas.setColour(kGrey);
    for (int degrees = 10; degrees <= 350; degrees += 10) {
        if (degrees % 30 == 0) continue;
        for (double cx : kCentresX)
            line(canvas, polarPoint(cx, degrees, rings.radius[3]), polarPoint(cx, degrees, outer));
    }
    if (options.showMinus3dBLine) {
        canvas.setColour(kRed);
        for (double cx : kCentresX)
            canvas.ellipse(cx, kCentreY, rings.minus3dB, kRoundness * rings.minus3dB);
        canvas.line(295, 315, 345, 315);
        canvas.setColour(kBlack);
        textAt(canvas, 21.5, 37, "    -3db ");
    }
    canvas.setPen(PenStyle::Solid);
    canvas.setColour(kBlue);
    for (int i = 0; i <= 5; ++i) {
        for (double cx : kCentresX)
            canvas.ellipse(cx, kCentreY, rings.radius[i], kRoundness * rings.radius[i]);
    }

    // The first model's traces in black, a second one's in green and a third one's in purple,
    // each of these with its legend; the beamwidths are the last model's.
    const std::vector<ModelKind> models = modelsOfChoice(options.patternCalcModel);
    const ModelKind shownWidths = models.empty() ? ModelKind::Classic : models.back();
    int extraLegends = 0;
    for (size_t k = 0; k < models.size(); ++k) {
        const ModelPattern& pattern = patterns.of(models[k]);
        const int colour = k == 0 ? kBlack : k == 1 ? kGreen : kPurple;
        drawPolarTraces(canvas, pattern.h, pattern.e, colour, options.graphStyle,
                        options.patternPlanes);
        // The second model is named under the -3 dB legend, as NEC 2 beside Classic always is;
        // the first model goes unnamed when it is Classic or alone. Any other model is named in
        // the top left corner, clear of the diagrams.
        const bool named = k > 0 || (models[0] != ModelKind::Classic && models.size() > 1);
        if (!named) continue;
        const double row = k == 1 ? 23.5 : 1.5 + static_cast<double>(extraLegends++);
        // Under the text: as far below its row as the NEC 2 legend's line lies below its own.
        const double y = k == 1 ? 12.5 * row + 46.25 : (row + 1.45) * canvas.letterHeight();
        const double x = k == 1 ? 295 : 5;
        canvas.line(x, y, x + 50, y);
        canvas.setColour(kBlack);
        textAt(canvas, row, k == 1 ? 37 : 0.5,
               std::string(k == 1 ? "   " : "") + modelName(models[k]));
    }
    const float beamwidthE = patterns.of(shownWidths).beamwidthE;
    const float beamwidthH = patterns.of(shownWidths).beamwidthH;

    canvas.setColour(kBlack);
    std::string widths = "     3DB BEAMWIDTHS  E = " + beamwidthDegrees(beamwidthE) +
                         " (DEG)   H= " + beamwidthDegrees(beamwidthH) + " (DEG)      " +
                         design.lastModelName;
    const auto lastModel = modelNamed(design.lastModelName);
    if (lastModel == ModelKind::Classic) {
        widths += " Model";
    } else {
        widths +=
            " Using " + design.lastSegments + (lastModel == ModelKind::Mom ? " modes." : " segs.");
    }
    textAt(canvas, 27, 0, widths);
    textAt(canvas, 4, 40, patternForm(design.frequencyMHz, "##0.##") + " Mhz");
    return plot;
}

PlotPicture linearPlotPicture(const PlotData& data) {
    const ProgramOptions& options = data.options;
    PlotPicture plot;
    plot.caption = "Linear Pattern Plot";
    plot.tag = kLinearTag;
    plot.scale.axes = PlotAxes::Linear;
    Canvas& canvas = plot.canvas;
    canvas.clear();
    canvas.setColour(kBlack);
    canvas.setFontSize(8);

    canvas.setPen(PenStyle::Solid);
    canvas.setColour(kBlue);
    canvas.line(50, 7.5, 50, 345);
    canvas.line(50, 345, 590, 345);
    canvas.line(590, 345, 590, 7.5);
    canvas.setPen(PenStyle::Dotted);
    canvas.setColour(kGrey);
    for (int e = 0; e <= 5; ++e) {
        const double y = (30.0 * e + 4.0) * 1.875;
        canvas.line(50, y, 590, y);
    }
    if (options.showMinus3dBLine) {
        canvas.setColour(kRed);
        canvas.line(50, 24.375, 590, 24.375);
        canvas.setColour(kBlack);
        textAt(canvas, 1.2, 2, "-3db ");
    }
    canvas.setColour(kGrey);
    for (int e = 1; e <= 17; ++e) {
        const double x = 30.0 * e + 50.0;
        canvas.line(x, 7.5, x, 345);
    }

    canvas.setPen(PenStyle::Solid);
    canvas.setColour(kBlack);
    const struct {
        double row;
        double column;
        std::string text;
    } labels[] = {{25, 5, "0"},
                  {25, 42, "90"},
                  {25.5, 41, "Deg."},
                  {25, 78, "180"},
                  {1, 28, "QUELMAR  Version 5.2 QZ9LUM "},
                  {3, 32, shownDesignText(data.design.title)},
                  {24, 3, "-60"},
                  {12, 0, "dB -30"},
                  {0, 3, "  0"},
                  {24, 80, "-60"},
                  {12, 80, "-30 dB"},
                  {0, 80, "0"}};
    for (const auto& label : labels)
        textAt(canvas, label.row, label.column, label.text);

    textAt(canvas, 2, 32, linearHeading(options.patternPlanes));
    const std::vector<LinearTrace> traces = linearTraces(data);
    std::vector<LobeFigures> figures;
    for (const LinearTrace& trace : traces)
        figures.push_back(
            analyseLobes(*trace.pattern, options.sidelobeFloorDb, &canvas, trace.colour));

    // Four legends side by side; more (three models, both planes) in rows of three.
    canvas.setFontSize(7);
    const size_t perRow = traces.size() > 4 ? 3 : 4;
    for (size_t n = 0; n < traces.size(); ++n) {
        const double column = 1.0 + 31.0 * static_cast<double>(n % perRow);
        const double row = 30.0 + 3.0 * static_cast<double>(n / perRow);
        canvas.setColour(traces[n].colour);
        textAt(canvas, row, column, traces[n].legend);
        textAt(canvas, row + 1, column,
               patternForm(static_cast<float>(figures[n].count), " ##0 ") + " Sidelobes ");
        textAt(canvas, row + 2, column,
               "Avg." + patternForm(figures[n].average, "###.0") + "  Max." +
                   patternForm(figures[n].strongest, "###.0") + " dB Down");
    }
    return plot;
}

std::optional<std::string> polarPointMeaning(const PlotScale& scale, double x, double y) {
    // The H diagram fills the left half of the picture, the E diagram the right half.
    const bool ePattern = x >= (kCentresX[0] + kCentresX[1]) / 2;
    const double dx = x - kCentresX[ePattern ? 1 : 0];
    const double dy = (kCentreY - y) / kRoundness;
    const double fraction = std::hypot(dx, dy) / kFullRadius;
    if (!(fraction <= 1)) return std::nullopt;
    // Each trace runs down both sides from the forward point, so the angle is taken from
    // straight up either way round.
    const double degrees = std::atan2(std::fabs(dx), dy) * 180.0 / kPi;
    return std::string(ePattern ? "E" : "H") + " pattern: " + angleText(degrees) + ", " +
           levelText(levelDownOf(fraction, scale.graphStyle));
}

std::optional<std::string> linearPointMeaning(double x, double y) {
    if (!(x >= kLinearLeft && x <= kLinearRight && y >= kLinearTop && y <= kLinearBottom)) {
        return std::nullopt;
    }
    const double degrees = (x - kLinearLeft) / 3.0;
    const double down = (y / kLinearYScale - 4.0) / 3.0;
    return angleText(degrees) + ", " + levelText(down);
}

}  // namespace quelmar
