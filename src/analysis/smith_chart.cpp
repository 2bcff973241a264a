#include "analysis/smith_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/plot_data.h"
#include "analysis/response_plots.h"
#include "design/model_kind.h"
#include "design/number_forms.h"
#include "design/physical_constants.h"
#include "design/text_encoding.h"
#include "drawing/canvas.h"

namespace quelmar {

namespace {

constexpr const char* kFooter = "QUELMAR Version 5.2   -   QZ9LUM ";

// The chart's rim: a circle of this many pixels around the centre of the picture's left part.
constexpr double kRimPixels = 165;
constexpr double kCentreX = 200;
constexpr double kCentreY = 200;
constexpr double kLegendColumn = 53;
constexpr size_t kLegendWidth = 33;  // letters from the legend column to the picture's edge

constexpr double kGridValues[] = {0.2, 0.5, 1, 2, 5};
constexpr int kGridColour = 8;
constexpr int kRimColour = 9;
constexpr int kVswr2Colour = 12;
constexpr int kVswr15Colour = 13;

struct Point {
    double x = 0;
    double y = 0;
};

// Where the chart's coefficients lie on the canvas: the logical units are not square, the
// chart is round in pixels.
class ChartFrame {
  public:
    explicit ChartFrame(const Canvas& canvas)
        : radiusX_(kRimPixels * canvas.logicalWidth() / canvas.pixelWidth()),
          radiusY_(kRimPixels * canvas.logicalHeight() / canvas.pixelHeight()),
          pixelX_(canvas.logicalWidth() / canvas.pixelWidth()) {}

    Point at(double real, double imag) const {
        return {kCentreX + real * radiusX_, kCentreY - imag * radiusY_};
    }
    Point at(const Reflection& g) const { return at(g.real, g.imag); }
    // The coefficient at a point of the canvas (at turned round).
    Reflection reflectionAt(double x, double y) const {
        return {(x - kCentreX) / radiusX_, (kCentreY - y) / radiusY_};
    }
    // A horizontal distance of the chart (the rim is 1) in logical units.
    double width(double chartDistance) const { return chartDistance * radiusX_; }
    // A number of pixels across, in logical units.
    double pixels(double count) const { return count * pixelX_; }

  private:
    double radiusX_;
    double radiusY_;
    double pixelX_;
};

void circle(Canvas& canvas, Point centre, double radius) {
    canvas.arc(centre.x, centre.y, radius, 0, 360);
}

// The text with its middle at the point.
void centredText(Canvas& canvas, Point middle, const std::string& text) {
    canvas.setCursor(middle.x - canvas.letterWidth() * static_cast<double>(text.size()) / 2,
                     middle.y - canvas.letterHeight() / 2);
    canvas.printInline(text);
}

void textAt(Canvas& canvas, double row, double column, const std::string& text) {
    canvas.placeTextCursor(row, column);
    canvas.print(text);
}

double degrees(double radians) {
    const double d = radians * 180 / kFullPi;
    return d < 0 ? d + 360 : d;
}

std::string gridLabel(double value) {
    return bareForm(static_cast<float>(value));
}

// The resistance circles, the reactance arcs inside the rim, the real axis and the rim, with
// the grid values beside them.
void drawGrid(Canvas& canvas, const ChartFrame& frame) {
    canvas.setColour(kGridColour);
    canvas.setPen(PenStyle::Dotted);
    for (double r : kGridValues) {
        circle(canvas, frame.at(r / (1 + r), 0), frame.width(1 / (1 + r)));
    }
    for (double x : kGridValues) {
        // The circle of reactance x has its centre at (1, 1/x) and meets the rim where the
        // impedance is j x; the arc inside the rim runs from there to the open circuit at (1, 0).
        const double rimReal = (x * x - 1) / (x * x + 1);
        const double rimImag = 2 * x / (x * x + 1);
        const double rimAngle = degrees(std::atan2(rimImag - 1 / x, rimReal - 1));
        canvas.arc(frame.at(1, 1 / x).x, frame.at(1, 1 / x).y, frame.width(1 / x), rimAngle, 270);
        canvas.arc(frame.at(1, -1 / x).x, frame.at(1, -1 / x).y, frame.width(1 / x), 90,
                   360 - rimAngle);
    }

    canvas.setPen(PenStyle::Solid);
    canvas.setColour(kRimColour);
    circle(canvas, frame.at(0, 0), frame.width(1));
    const Point left = frame.at(-1, 0);
    const Point right = frame.at(1, 0);
    canvas.line(left.x, left.y, right.x, right.y);

    canvas.setColour(kGridColour);
    canvas.setFontSize(7);
    for (double r : kGridValues) {
        const std::string label = gridLabel(r);
        const Point crossing = frame.at((r - 1) / (r + 1), 0);
        canvas.setCursor(crossing.x + frame.pixels(2), crossing.y - canvas.letterHeight());
        canvas.printInline(label);
    }
    for (double x : kGridValues) {
        for (double sign : {1.0, -1.0}) {
            const double rimReal = (x * x - 1) / (x * x + 1);
            const double rimImag = sign * 2 * x / (x * x + 1);
            centredText(canvas, frame.at(1.08 * rimReal, 1.08 * rimImag),
                        (sign > 0 ? "+j" : "-j") + gridLabel(x));
        }
    }
    canvas.setFontSize(8);
}

// The two VSWR circles: a VSWR of s lies at the magnitude (s - 1) / (s + 1).
void drawVswrCircles(Canvas& canvas, const ChartFrame& frame) {
    canvas.setPen(PenStyle::Dotted);
    canvas.setColour(kVswr15Colour);
    circle(canvas, frame.at(0, 0), frame.width(0.5 / 2.5));
    canvas.setColour(kVswr2Colour);
    circle(canvas, frame.at(0, 0), frame.width(1.0 / 3.0));
    canvas.setPen(PenStyle::Solid);
}

void openSquare(Canvas& canvas, const ChartFrame& frame, Point p) {
    const double h = frame.pixels(3);
    canvas.rectangle(p.x - h, p.y - h, p.x + h, p.y + h);
}

void filledSquare(Canvas& canvas, const ChartFrame& frame, Point p) {
    const double h = frame.pixels(3);
    canvas.filledBox(p.x - h, p.y - h, p.x + h, p.y + h);
}

void ring(Canvas& canvas, const ChartFrame& frame, Point p) {
    circle(canvas, p, frame.pixels(5));
}

// The point of the locus at the design frequency, between the two grid points around it;
// nothing when the frequency lies outside the band or either point is off the chart.
std::optional<Reflection> atDesignFrequency(const SweepState& sweep, const SweepCurve& resistance,
                                            const SweepCurve& reactance, float frequencyMHz,
                                            float referenceOhms) {
    const double from = sweep.sweepFromMHz;
    const double to = sweep.sweepToMHz;
    if (!(to > from) || !(frequencyMHz >= from) || !(frequencyMHz <= to)) return std::nullopt;
    const double position = (frequencyMHz - from) / (to - from) * (kSweepPoints - 1);
    const int k = std::min(static_cast<int>(position), kSweepPoints - 2);
    const double fraction = position - k;
    const auto a = reflectionOf(resistance[static_cast<size_t>(k)],
                                reactance[static_cast<size_t>(k)], referenceOhms);
    const auto b = reflectionOf(resistance[static_cast<size_t>(k + 1)],
                                reactance[static_cast<size_t>(k + 1)], referenceOhms);
    if (!a || !b) return std::nullopt;
    return Reflection{a->real + fraction * (b->real - a->real),
                      a->imag + fraction * (b->imag - a->imag)};
}

void drawLocus(Canvas& canvas, const ChartFrame& frame, const PlotData& data, int colour,
               const SweepCurve& resistance, const SweepCurve& reactance) {
    const float reference = smithReferenceOhms(data.design);
    canvas.setColour(colour);
    canvas.setPen(PenStyle::Solid);
    bool penDown = false;
    Point previous;
    for (size_t k = 0; k < kSweepPoints; ++k) {
        const auto g = reflectionOf(resistance[k], reactance[k], reference);
        if (!g) {
            penDown = false;
            continue;
        }
        const Point p = frame.at(*g);
        if (penDown) {
            canvas.line(previous.x, previous.y, p.x, p.y);
        } else {
            canvas.dot(p.x, p.y);
            penDown = true;
        }
        previous = p;
    }
    if (auto g = reflectionOf(resistance[0], reactance[0], reference)) {
        openSquare(canvas, frame, frame.at(*g));
    }
    const size_t last = kSweepPoints - 1;
    if (auto g = reflectionOf(resistance[last], reactance[last], reference)) {
        filledSquare(canvas, frame, frame.at(*g));
    }
    if (auto g = atDesignFrequency(data.sweep, resistance, reactance, data.design.frequencyMHz,
                                   reference)) {
        ring(canvas, frame, frame.at(*g));
    }
}

void drawLegend(Canvas& canvas, const ChartFrame& frame, const PlotData& data) {
    const SweepState& sweep = data.sweep;
    const float designMHz = data.design.frequencyMHz;
    canvas.setColour(kBlack);
    textAt(canvas, 0, kLegendColumn, shownDesignText(data.design.title.substr(0, kLegendWidth)));
    textAt(canvas, 1, kLegendColumn, "Smith Chart, input impedance");
    textAt(canvas, 2, kLegendColumn,
           "normalised to " + bareForm(smithReferenceOhms(data.design)) + " ohms");
    for (ModelKind model : modelsOfChoice(data.options.sweepCalcModel)) {
        const ModelStyle style = modelStyle(model, data);
        canvas.setColour(style.colour);
        textAt(canvas, style.smithLegendRow, kLegendColumn, style.legend);
    }

    const bool designInBand = designMHz >= sweep.sweepFromMHz && designMHz <= sweep.sweepToMHz;
    const struct {
        double row;
        void (*mark)(Canvas&, const ChartFrame&, Point);
        float frequencyMHz;
        const char* meaning;
    } marks[] = {
        {7, openSquare, sweep.sweepFromMHz, " lower band edge"},
        {8, filledSquare, sweep.sweepToMHz, " upper band edge"},
        {9, ring, designMHz, designInBand ? " design" : " design, off band"},
    };
    canvas.setColour(kBlack);
    for (const auto& m : marks) {
        m.mark(
            canvas, frame,
            {(kLegendColumn + 1.5) * canvas.letterWidth(), (m.row + 0.5) * canvas.letterHeight()});
        textAt(canvas, m.row, kLegendColumn + 3,
               sweepFrequencyLabel(m.frequencyMHz, sweep.sweepToMHz) + " MHz" + m.meaning);
    }

    const struct {
        double row;
        int colour;
        const char* text;
    } circles[] = {{11, kVswr15Colour, "VSWR 1.5"}, {12, kVswr2Colour, "VSWR 2"}};
    for (const auto& c : circles) {
        const double y = (c.row + 0.5) * canvas.letterHeight();
        canvas.setColour(c.colour);
        canvas.setPen(PenStyle::Dotted);
        canvas.line(kLegendColumn * canvas.letterWidth(), y,
                    (kLegendColumn + 2.5) * canvas.letterWidth(), y);
        canvas.setPen(PenStyle::Solid);
        textAt(canvas, c.row, kLegendColumn + 3, c.text);
    }

    canvas.setColour(kBlack);
    textAt(canvas, 14, kLegendColumn, "Upper half inductive (+j),");
    textAt(canvas, 15, kLegendColumn, "lower half capacitive (-j)");
    textAt(canvas, 27, kLegendColumn, kFooter);
}

}  // namespace

float smithReferenceOhms(const DesignRecord& design) {
    const float z0 = design.lineImpedance;
    return z0 > 0 && std::isfinite(z0) ? z0 : 50.0f;
}

std::optional<Reflection> reflectionOf(float resistance, float reactance, float referenceOhms) {
    if (!std::isfinite(resistance) || !std::isfinite(reactance) || !(resistance >= 0) ||
        !(referenceOhms > 0)) {
        return std::nullopt;
    }
    const double r = static_cast<double>(resistance) / referenceOhms;
    const double x = static_cast<double>(reactance) / referenceOhms;
    const double denominator = (r + 1) * (r + 1) + x * x;  // at least 1
    const Reflection g{(r * r + x * x - 1) / denominator, 2 * x / denominator};
    if (!std::isfinite(g.real) || !std::isfinite(g.imag)) return std::nullopt;
    return g;
}

PlotPicture smithChartPicture(const PlotData& data) {
    const SweepState& sweep = data.sweep;

    PlotPicture plot;
    plot.caption = kSmithCaption;
    plot.tag = kSweepTag;
    plot.scale.axes = PlotAxes::Smith;
    plot.scale.referenceOhms = smithReferenceOhms(data.design);
    Canvas& canvas = plot.canvas;
    canvas.clear();
    canvas.setFontSize(8);
    const ChartFrame frame(canvas);

    drawGrid(canvas, frame);
    drawVswrCircles(canvas, frame);
    for (ModelKind model : modelsOfChoice(data.options.sweepCalcModel)) {
        drawLocus(canvas, frame, data, modelStyle(model, data).colour, sweep.of(model).zinReal,
                  sweep.of(model).zinImag);
    }
    drawLegend(canvas, frame, data);
    return plot;
}

std::optional<std::string> smithPointMeaning(const PlotPicture& plot, double x, double y) {
    const Reflection g = ChartFrame(plot.canvas).reflectionAt(x, y);
    const double rho = std::hypot(g.real, g.imag);
    // z = (1 + g) / (1 - g); on the rim's right end (an open circuit) it has no finite value.
    const double denominator = (1 - g.real) * (1 - g.real) + g.imag * g.imag;
    if (!(rho <= 1) || !(denominator > 1e-9)) return std::nullopt;
    const double z0 = plot.scale.referenceOhms;
    const double r = z0 * (1 - g.real * g.real - g.imag * g.imag) / denominator + 0.0;
    const double x0 = z0 * 2 * g.imag / denominator;
    const std::string reactance =
        x0 < 0 ? " - j " + patternForm(-x0, "##0.0") : " + j " + patternForm(x0 + 0.0, "##0.0");
    std::string text = "Z = " + patternForm(r, "##0.0") + reactance + " ohms";
    if (rho < 1) text += ", VSWR " + patternForm((1 + rho) / (1 - rho), "##0.00");
    return text;
}

}  // namespace quelmar
