// The plots of stacking and of the height above ground, drawn on the 640 x 400 picture of the
// Plot window, each with the CSV text of the numbers behind it:
// - the stack's pattern: the H plane (left) and the E plane (right) from forward (0 degrees) to
//   the back (180), gain against angle, the single antenna against the stack by pattern
//   multiplication and the whole stack by NEC 2;
// - the stack's gain over one bay against the spacing (0.5 to 3 wavelengths) by both methods,
//   with the DL6WU optimum marked;
// - the elevation pattern: a quarter circle from the forward horizon (0 degrees) to the zenith
//   (90), the take-off angle marked, on the program's logarithmic scale below the take-off gain.
// Gains are shown in dBi, or in dBd when gainInDbi is 0 (dBd = dBi - 2.15).
#pragma once

#include <cstdint>
#include <string>

#include "analysis/elevation.h"
#include "analysis/stacking.h"
#include "design/design_record.h"
#include "drawing/plot_picture.h"

namespace quelmar {

inline constexpr const char* kStackPatternTag = "STACKPATTERN";
inline constexpr const char* kStackCurveTag = "STACKCURVE";
inline constexpr const char* kElevationTag = "ELEVATION";

// How a stack is described: "2 bays one above the other, 3.505 m (1.69 wavelengths) apart".
std::string stackDescription(const StackStudy& study);

PlotPicture stackPatternPicture(const DesignRecord& design, const StackStudy& study,
                                int16_t gainInDbi);

// Needs a study with its curve.
PlotPicture stackCurvePicture(const DesignRecord& design, const StackStudy& study);

// What the elevation picture shows beside the pattern.
struct ElevationView {
    const ElevationPattern* pattern = nullptr;
    Ground ground;
    double heightMetres = 0;
    std::string modelName;
    int16_t gainInDbi = 0;
};

PlotPicture elevationPicture(const DesignRecord& design, const ElevationView& view);

}  // namespace quelmar
