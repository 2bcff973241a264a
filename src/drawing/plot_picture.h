// A plot ready to be shown: the recorded drawing, the Plot window's caption and the tag that tells
// the window's CSV export which numbers lie behind the drawing.
#pragma once

#include <string>

#include "drawing/canvas.h"

namespace quelmar {

inline constexpr const char* kPolarTag = "POLAR";
inline constexpr const char* kLinearTag = "LINEAR";
inline constexpr const char* kSweepTag = "SWEEP";
inline constexpr const char* kOverallTag = "OVERALL";

struct PlotPicture {
    Canvas canvas = Canvas::plotPicture();
    std::string caption = "Pattern Plot";
    std::string tag;
};

}  // namespace quelmar
