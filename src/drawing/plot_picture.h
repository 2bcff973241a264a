// A plot ready to be shown: the recorded drawing, the Plot window's caption and the tag that tells
// the window's CSV export which numbers lie behind the drawing.
#pragma once

#include <cstdint>
#include <string>

#include "drawing/canvas.h"

namespace quelmar {

inline constexpr const char* kPolarTag = "POLAR";
inline constexpr const char* kLinearTag = "LINEAR";
inline constexpr const char* kSweepTag = "SWEEP";
inline constexpr const char* kOverallTag = "OVERALL";

// What the points of a picture stand for, so that a click on it can be read in the plot's own
// units (the plot that draws the picture fills it in).
enum class PlotAxes { None, Polar, Linear, Sweep, Overall, Smith };

struct PlotScale {
    PlotAxes axes = PlotAxes::None;
    int16_t graphStyle = 0;  // Polar: 0 the log scale, 1 the linear dB scale
    float fromMHz = 0;       // Sweep, Overall: the band
    float toMHz = 0;
    bool gainInDbi = false;    // Sweep, Overall: the gain's unit
    float referenceOhms = 50;  // Smith: the impedance the chart is normalised to
};

struct PlotPicture {
    Canvas canvas = Canvas::plotPicture();
    std::string caption = "Pattern Plot";
    std::string tag;
    PlotScale scale;
    // The numbers behind a plot that carries its own (the stacking and elevation plots); empty
    // for the plots whose CSV text the tag picks from the session's curves.
    std::string csvText;
};

}  // namespace quelmar
