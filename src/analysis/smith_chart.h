// The Smith chart of the last sweep: the input impedance of each model over the band, normalised
// to the feed line's impedance, on the 640 x 400 picture of the Plot window. The VSWR 1.5 and 2
// circles are dotted; each locus starts at an open square (the band's lower edge), ends at a
// filled square (the upper edge) and has a ring at the design frequency when that lies in the
// band.
#pragma once

#include <optional>
#include <string>

#include "drawing/plot_picture.h"

namespace quelmar {

struct DesignRecord;
struct PlotData;

inline constexpr const char* kSmithCaption = " QUELMAR  VER 5.2 QZ9LUM - Smith Chart";

// The impedance the chart is normalised to: the design's line impedance, or 50 ohms when that
// is not a number above 0 (the start-up value is 0).
float smithReferenceOhms(const DesignRecord& design);

// The reflection coefficient of resistance + j reactance on a line of referenceOhms: the point
// of the chart, with the centre at 0 and the rim at magnitude 1. Nothing when it is not a
// finite point on the chart (a value that is not a number, a negative resistance, or exactly
// minus the line's impedance).
struct Reflection {
    double real = 0;
    double imag = 0;
};
std::optional<Reflection> reflectionOf(float resistance, float reactance, float referenceOhms);

// The chart, from the session's sweep band and impedance curves, its design and options (the
// sweep's models). Its tag is the sweep's, so Export to CSV writes the numbers behind it.
PlotPicture smithChartPicture(const PlotData& data);

// What the point (x, y) of the chart stands for: the impedance there on the chart's reference
// ("Z = 45.2 - j 12.0 ohms") and its VSWR; nothing off the chart.
std::optional<std::string> smithPointMeaning(const PlotPicture& plot, double x, double y);

// The impedance at a reflection coefficient on a line of referenceOhms and its VSWR, as the
// read-out writes them; nothing outside the rim or at the open circuit.
std::optional<std::string> impedanceReading(const Reflection& g, double referenceOhms);

}  // namespace quelmar
