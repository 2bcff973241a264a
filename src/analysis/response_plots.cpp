#include "analysis/response_plots.h"

#include <cmath>

#include "analysis/plot_data.h"
#include "design/messages.h"
#include "design/model_kind.h"
#include "design/number_forms.h"
#include "design/text_encoding.h"
#include "drawing/canvas.h"

namespace quelmar {

namespace {

constexpr const char* kFooter = "QUELMAR Version 5.2   -   QZ9LUM ";

// The x coordinates of the band's edges: the sweep's panels, left and right, and the overall
// response's wide panels.
constexpr double kSweepLeftFirstX = 16;
constexpr double kSweepRightFirstX = 336;
constexpr double kSweepPointSpacing = 5;
constexpr double kOverallFirstX = 16;
constexpr double kOverallPointSpacing = 12;

// One panel as a click reads it: what its values are and their unit.
struct PanelReading {
    const CurvePanel* panel;
    const char* quantity;
    std::string unit;
};

bool withinPanel(const CurvePanel& panel, double panelY) {
    return panelY >= panel.top && panelY <= panel.bottom;
}

// The frequency at x of a band drawn from firstX on, one grid point every spacing, or nothing
// beyond the band's edges.
std::optional<float> frequencyAt(const PlotScale& scale, double x, double firstX, double spacing) {
    const double span = spacing * (kSweepPoints - 1);
    if (!(x >= firstX && x <= firstX + span)) return std::nullopt;
    const double fraction = (x - firstX) / span;
    return static_cast<float>(scale.fromMHz + fraction * (scale.toMHz - scale.fromMHz));
}

std::string pointReading(const std::string& frequency, const PanelReading& reading, double panelY,
                         const char* pattern) {
    const CurvePanel& p = *reading.panel;
    const double value = p.origin + (p.base - panelY) / p.slope;
    std::string text = frequency + " MHz: " + reading.quantity + " " +
                       patternForm(value + 0.0, pattern);  // + 0.0: no "-0"
    if (!reading.unit.empty()) text += " " + reading.unit;
    return text;
}

std::string gainUnit(const PlotScale& scale) {
    return scale.gainInDbi ? "dBi" : "dBd";
}

// A curve's pen: down after a visible point, lifted when the curve leaves its panel.
class ClippedPen {
  public:
    ClippedPen(Canvas& canvas, const CurvePanel& panel) : canvas_(canvas), panel_(panel) {}

    void plot(double x, float value) {
        const double y = panel_.base - panel_.slope * (static_cast<double>(value) - panel_.origin);
        const bool belowTop = y >= panel_.top;
        const bool aboveBottom = panel_.bottomExcluded ? y < panel_.bottom : y <= panel_.bottom;
        const double drawnY = kPanelScale * y;
        if (belowTop && aboveBottom) {
            if (down_) {
                canvas_.line(previousX_, previousY_, x, drawnY);
            } else {
                canvas_.dot(x, drawnY);
                down_ = true;
            }
            previousX_ = x;
            previousY_ = drawnY;
            return;
        }
        if (!down_) return;
        down_ = false;
        if (std::isnan(y)) return;
        // Up to the edge that the new point lies beyond.
        const double edgeY = kPanelScale * (aboveBottom ? panel_.top : panel_.bottom);
        double cutX = previousX_;
        if (std::isfinite(drawnY)) {
            cutX += (x - previousX_) * (edgeY - previousY_) / (drawnY - previousY_);
        }
        canvas_.line(previousX_, previousY_, cutX, edgeY);
    }

  private:
    Canvas& canvas_;
    const CurvePanel& panel_;
    bool down_ = false;
    double previousX_ = 0;
    double previousY_ = 0;
};

void textAt(Canvas& canvas, double row, double column, const std::string& text) {
    canvas.placeTextCursor(row, column);
    canvas.print(text);
}

// A line given in panel coordinates.
void panelLine(Canvas& canvas, double x1, double y1, double x2, double y2) {
    canvas.line(x1, kPanelScale * y1, x2, kPanelScale * y2);
}

const char* labelPattern(float sweepToMHz, bool overall) {
    if (sweepToMHz >= 100.0f && sweepToMHz <= 999.98f) return overall ? "###.00" : "##0.00";
    if (sweepToMHz >= 10.0f && sweepToMHz <= 99.999f) return overall ? "##.000" : "#0.000";
    if (sweepToMHz < 10.0f) return overall ? "#.0000" : "0.0000";
    if (sweepToMHz >= 999.99f) return overall ? "####.0" : "###0.0";
    return nullptr;
}

std::string frequencyLabel(float frequencyMHz, float sweepToMHz, bool overall) {
    const char* pattern = labelPattern(sweepToMHz, overall);
    return pattern ? patternForm(frequencyMHz, pattern) : bareForm(frequencyMHz);
}

// Point i of n + 1 labels spread over the band.
float bandPoint(const SweepState& sweep, int i, int n) {
    return sweep.sweepFromMHz +
           static_cast<float>(i) * (sweep.sweepToMHz - sweep.sweepFromMHz) / static_cast<float>(n);
}

}  // namespace

std::string necLegend(const PlotData& data) {
    return " Nec 2 (" + plainForm(static_cast<int>(data.options.necSegments)) + ")";
}

ModelStyle modelStyle(ModelKind model, const PlotData& data) {
    switch (model) {
        case ModelKind::Nec2:
            return {kGreen, 60, 5, necLegend(data)};
        case ModelKind::Mom:
            return {kPurple, 4, 6, " Fast MoM", 27};  // under Classic's, clear of the title
        case ModelKind::Classic:
            break;
    }
    return {kNavy, 4, 4, " Classic"};
}

void drawClippedCurve(Canvas& canvas, const SweepCurve& curve, const CurvePanel& panel, int colour,
                      double firstX, double spacing) {
    canvas.setColour(colour);
    ClippedPen pen(canvas, panel);
    for (int k = 0; k < kSweepPoints; ++k)
        pen.plot(firstX + spacing * k, curve[static_cast<size_t>(k)]);
}

std::string sweepFrequencyLabel(float frequencyMHz, float sweepToMHz) {
    return frequencyLabel(frequencyMHz, sweepToMHz, false);
}

std::string overallFrequencyLabel(float frequencyMHz, float sweepToMHz) {
    return frequencyLabel(frequencyMHz, sweepToMHz, true);
}

PlotPicture sweepPlotPicture(const PlotData& data) {
    const SweepState& sweep = data.sweep;
    std::string labels;
    for (int i = 0; i <= 2; ++i) {
        if (i > 0) labels += std::string(11, ' ');
        labels += sweepFrequencyLabel(bandPoint(sweep, i, 2), sweep.sweepToMHz);
    }

    PlotPicture plot;
    plot.caption = " QUELMAR  VER 5.2 QZ9LUM - Swept Frequency Response";
    plot.tag = kSweepTag;
    plot.scale = {PlotAxes::Sweep, 0, sweep.sweepFromMHz, sweep.sweepToMHz,
                  data.options.gainInDbi == 1};
    Canvas& canvas = plot.canvas;
    canvas.clear();
    canvas.setColour(kBlack);
    canvas.setFontSize(8);

    for (double row : {12.0, 25.0}) {
        for (double column : {0.0, 43.0})
            textAt(canvas, row, column, labels);
    }
    const struct {
        double row;
        double column;
        std::string text;
    } axisTexts[] = {{0.5, 0, "20"},
                     {6, 0, "10"},
                     {11.5, 0, " 0"},
                     {13.5, 0, "40"},
                     {19, 0, "20"},
                     {24.5, 0, " 0"},
                     {0, 18, data.options.gainInDbi == 1 ? "G dBi" : "G dBd"},
                     {13, 18, "F/B dB"},
                     {0.5, 42.5, "80"},
                     {6, 42.5, "40"},
                     {11.5, 42.5, " 0"},
                     {13.5, 42.5, "50"},
                     {14, 42.5, " +"},
                     {19, 42.5, " 0"},
                     {24.5, 42.5, "50"},
                     {22, 42.5, " -"},
                     {0, 59, "Zin REAL"},
                     {13, 59, "Zin IMAG"}};
    for (const auto& text : axisTexts)
        textAt(canvas, text.row, text.column, text.text);

    canvas.setPen(PenStyle::Solid);
    canvas.setColour(kBlue);
    panelLine(canvas, 16, 8, 16, 88);
    panelLine(canvas, 336, 8, 336, 88);
    panelLine(canvas, 16, 104, 16, 184);
    panelLine(canvas, 336, 104, 336, 184);
    panelLine(canvas, 336, 144, 590, 144);
    panelLine(canvas, 16, 88, 270, 88);
    panelLine(canvas, 336, 88, 590, 88);
    panelLine(canvas, 16, 184, 270, 184);

    canvas.setPen(PenStyle::Dotted);
    canvas.setColour(kGrey);
    for (int n = 0; n <= 10; ++n) {
        if (n != 0) {
            panelLine(canvas, 16, 88 - 8 * n, 270, 88 - 8 * n);
            panelLine(canvas, 16, 184 - 8 * n, 270, 184 - 8 * n);
            panelLine(canvas, 336, 88 - 8 * n, 590, 88 - 8 * n);
        }
        if (n != 5) {
            const double y = 144 - 0.8 * (10 * n - 50);
            panelLine(canvas, 336, y, 590, y);
        }
    }
    for (int n = 1; n <= 10; ++n) {
        for (double x : {25.0 * n + 16, 25.0 * n + 336}) {
            panelLine(canvas, x, 8, x, 88);
            panelLine(canvas, x, 104, x, 184);
        }
    }

    canvas.setPen(PenStyle::Solid);
    auto curves = [&](int colour, const SweepCurve& gain, const SweepCurve& frontToBack,
                      const SweepCurve& resistance, const SweepCurve& reactance) {
        drawClippedCurve(canvas, gain, kSweepGainPanel, colour, 16, 5);
        drawClippedCurve(canvas, frontToBack, kSweepFrontToBackPanel, colour, 16, 5);
        drawClippedCurve(canvas, resistance, kSweepResistancePanel, colour, 336, 5);
        drawClippedCurve(canvas, reactance, kSweepReactancePanel, colour, 336, 5);
    };
    for (ModelKind model : modelsOfChoice(data.options.sweepCalcModel)) {
        const ModelStyle style = modelStyle(model, data);
        const ModelSweep& curve = sweep.of(model);
        canvas.setColour(style.colour);
        textAt(canvas, style.legendRow, style.legendColumn, style.legend);
        curves(style.colour, curve.gain, curve.frontToBack, curve.zinReal, curve.zinImag);
    }

    canvas.setColour(kBlack);
    textAt(canvas, 27, 20, kFooter);
    textAt(canvas, 26, 20, shownDesignText(data.design.title));
    return plot;
}

PlotPicture overallPlotPicture(const PlotData& data) {
    const SweepState& sweep = data.sweep;

    PlotPicture plot;
    plot.caption = " QUELMAR  VERSION  5.2 QZ9LUM - Overall Frequency Response";
    plot.tag = kOverallTag;
    plot.scale = {PlotAxes::Overall, 0, sweep.sweepFromMHz, sweep.sweepToMHz,
                  data.options.gainInDbi == 1};
    Canvas& canvas = plot.canvas;
    canvas.clear();
    canvas.setColour(kBlack);
    canvas.setFontSize(8);

    for (int i = 0; i <= 10; ++i) {
        const std::string label = overallFrequencyLabel(bandPoint(sweep, i, 10), sweep.sweepToMHz);
        textAt(canvas, 12, 8.0 * i, label);
        textAt(canvas, 25, 8.0 * i, label);
    }
    const struct {
        double row;
        const char* text;
    } axisTexts[] = {{0.5, "3"}, {6, "2"}, {11.5, "1"}, {24.5, "0"}, {19, "10"}, {13.5, "20"}};
    for (const auto& text : axisTexts)
        textAt(canvas, text.row, 0, text.text);

    canvas.setPen(PenStyle::Solid);
    canvas.setColour(kBlue);
    panelLine(canvas, 16, 8, 16, 88);
    panelLine(canvas, 16, 88, 616, 88);
    panelLine(canvas, 16, 104, 16, 184);
    panelLine(canvas, 16, 184, 616, 184);

    canvas.setColour(kBlack);
    textAt(canvas, 0, 35, " V.S.W.R. ");
    textAt(canvas, 13, 35, data.options.gainInDbi == 1 ? " MATCHED GAIN dBi" : " MATCHED GAIN dBd");

    canvas.setPen(PenStyle::Dotted);
    canvas.setColour(kGrey);
    for (int n = 1; n <= 10; ++n) {
        panelLine(canvas, 16, 184 - 8 * n, 616, 184 - 8 * n);
        panelLine(canvas, 16, 88 - 8 * n, 616, 88 - 8 * n);
        const double x = 60.0 * n + 16;
        panelLine(canvas, x, 8, x, 88);
        panelLine(canvas, x, 104, x, 184);
    }

    canvas.setPen(PenStyle::Solid);
    // Point by point, the matched gain and the VSWR, each with its own pen.
    auto curves = [&](int colour, const SweepCurve& gain, const SweepCurve& vswr) {
        canvas.setColour(colour);
        ClippedPen gainPen(canvas, kOverallGainPanel);
        ClippedPen vswrPen(canvas, kOverallVswrPanel);
        for (int k = 0; k < kSweepPoints; ++k) {
            const double x = 16.0 + 12.0 * k;
            gainPen.plot(x, gain[static_cast<size_t>(k)]);
            vswrPen.plot(x, vswr[static_cast<size_t>(k)]);
        }
    };
    for (ModelKind model : modelsOfChoice(data.options.sweepCalcModel)) {
        const ModelStyle style = modelStyle(model, data);
        canvas.setColour(style.colour);
        textAt(canvas, style.legendRow, style.legendColumn, style.legend);
        curves(style.colour, sweep.of(model).gain, sweep.of(model).vswr);
    }

    canvas.setColour(kBlack);
    textAt(canvas, 27, 20, kFooter);
    textAt(canvas, 26, 20, shownDesignText(data.design.title));
    textAt(canvas, 27, 60, shownDesignText(data.design.matchType));
    return plot;
}

std::optional<std::string> sweepPointMeaning(const PlotScale& scale, double x, double y) {
    const double panelY = y / kPanelScale;
    const bool left = x < kSweepRightFirstX;
    const auto f =
        frequencyAt(scale, x, left ? kSweepLeftFirstX : kSweepRightFirstX, kSweepPointSpacing);
    if (!f) return std::nullopt;
    const PanelReading readings[] = {
        {&kSweepGainPanel, "gain", gainUnit(scale)},
        {&kSweepFrontToBackPanel, "F/B", "dB"},
        {&kSweepResistancePanel, "Zin real", "ohms"},
        {&kSweepReactancePanel, "Zin imag", "ohms"},
    };
    const std::string frequency = sweepFrequencyLabel(*f, scale.toMHz);
    for (int k = left ? 0 : 2; k < (left ? 2 : 4); ++k) {
        if (withinPanel(*readings[k].panel, panelY)) {
            return pointReading(frequency, readings[k], panelY, "##0.0#");
        }
    }
    return std::nullopt;
}

std::optional<std::string> overallPointMeaning(const PlotScale& scale, double x, double y) {
    const double panelY = y / kPanelScale;
    const auto f = frequencyAt(scale, x, kOverallFirstX, kOverallPointSpacing);
    if (!f) return std::nullopt;
    const std::string frequency = overallFrequencyLabel(*f, scale.toMHz);
    if (withinPanel(kOverallVswrPanel, panelY)) {
        return pointReading(frequency, {&kOverallVswrPanel, "VSWR", ""}, panelY, "#0.00");
    }
    if (withinPanel(kOverallGainPanel, panelY)) {
        return pointReading(frequency, {&kOverallGainPanel, "matched gain", gainUnit(scale)},
                            panelY, "##0.0#");
    }
    return std::nullopt;
}

}  // namespace quelmar
