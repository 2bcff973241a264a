// The response plots: the swept frequency response (gain, front-to-back ratio, input resistance
// and reactance in four panels) and the overall response (VSWR and matched gain in two wide
// panels), drawn from the sweep curves on the 640 x 400 picture of the Plot window.
#pragma once

#include <optional>
#include <string>

#include "analysis/sweep_state.h"
#include "design/model_kind.h"
#include "drawing/plot_picture.h"

namespace quelmar {

class Canvas;
struct PlotData;

// Panel y coordinates are drawn at this many times their value.
inline constexpr double kPanelScale = 1.875;

// One panel of a response plot in panel coordinates: a value v lies at
// y = base - slope x (v - origin), and is visible while y lies from top to bottom, edges
// included (the bottom edge itself excluded when bottomExcluded).
struct CurvePanel {
    double top = 0;
    double bottom = 0;
    double base = 0;
    double slope = 0;
    double origin = 0;
    bool bottomExcluded = false;
};

inline constexpr CurvePanel kSweepGainPanel{8, 88, 88, 4};                 // 0 to 20 dB
inline constexpr CurvePanel kSweepFrontToBackPanel{104, 184, 184, 2};      // 0 to 40 dB
inline constexpr CurvePanel kSweepResistancePanel{8, 88, 88, 1};           // 0 to 80 ohm
inline constexpr CurvePanel kSweepReactancePanel{104, 184, 144, 0.8};      // -50 to +50 ohm
inline constexpr CurvePanel kOverallVswrPanel{8, 88, 88, 40, 1};           // 1 to 3
inline constexpr CurvePanel kOverallGainPanel{104, 184, 184, 4, 0, true};  // above 0 to 20 dB

// Draws one curve over the 51 points of the frequency grid, point k at firstX + spacing x k, in
// the palette colour. A visible point after a visible one is joined by a line; the first visible
// point after the pen was lifted gets a dot. A curve leaving its panel is drawn up to the edge it
// crosses, and the pen is lifted.
void drawClippedCurve(Canvas& canvas, const SweepCurve& curve, const CurvePanel& panel, int colour,
                      double firstX, double spacing);

// The frequency labels: a value of the band written for the sweep plot or the overall plot, in
// the pattern that the band's upper limit chooses.
std::string sweepFrequencyLabel(float frequencyMHz, float sweepToMHz);
std::string overallFrequencyLabel(float frequencyMHz, float sweepToMHz);

// The legend of the NEC 2 curves: the model and its segments per element.
std::string necLegend(const PlotData& data);

// How a model's curves look in the response plots and on the Smith chart: the palette colour,
// the column of its legend below the sweep and overall plots, the row of its legend on the Smith
// chart, and the legend's text.
struct ModelStyle {
    int colour = 0;
    double legendColumn = 0;
    double smithLegendRow = 0;
    std::string legend;
    double legendRow = 26;  // below the sweep and overall plots
};
ModelStyle modelStyle(ModelKind model, const PlotData& data);

// The pictures themselves, from the session's sweep band and curves, design and options.
PlotPicture sweepPlotPicture(const PlotData& data);
PlotPicture overallPlotPicture(const PlotData& data);

// What the point (x, y) of the picture stands for, in the plot's own units: the frequency and
// the value of the panel it lies in ("144.50 MHz: gain 12.3 dBd", "... VSWR 1.52"). Nothing
// outside the panels.
std::optional<std::string> sweepPointMeaning(const PlotScale& scale, double x, double y);
std::optional<std::string> overallPointMeaning(const PlotScale& scale, double x, double y);

}  // namespace quelmar
