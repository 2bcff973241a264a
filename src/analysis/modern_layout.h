// The parts the modern plots are laid out from: an 800 x 520 picture, automatic axis ranges with
// round steps, framed axes with their units, texts placed by their width, legends and tables of
// figures, traces clipped to their frame, and the names of the models with their segment or
// mode counts. Every text is placed so that its letter cells touch no other text's.
#pragma once

#include <string>
#include <vector>

#include "design/model_kind.h"
#include "drawing/canvas.h"
#include "drawing/plot_picture.h"

namespace quelmar {

struct PlotData;

// The modern plots' picture: 800 x 520 logical units on as many pixels.
inline constexpr double kModernWidth = 800;
inline constexpr double kModernHeight = 520;
Canvas modernCanvas();

// A round step that cuts span into at most maxSteps parts: 1, 2, 2.5 or 5 times a power of 10.
double roundStep(double span, int maxSteps);

// An axis from a round value to a round value, in steps of step.
struct AxisRange {
    double from = 0;
    double to = 1;
    double step = 1;
};

// The range that holds low to high (the finite values of the data), at least minimumSpan wide
// (widened about the middle, so that a flat curve is not blown up into noise), ending on whole
// steps, with at most maxSteps steps. Without finite values: 0 to minimumSpan.
AxisRange fittedRange(double low, double high, double minimumSpan, int maxSteps);

// A value written with the decimals its axis step needs ("144.25", "-10", "2.5").
std::string tickText(double value, double step);
// A value with a fixed number of decimals, independent of the locale ("-3.2"); "-0.0" is "0.0".
std::string fixedText(double value, int decimals);

// The width of a text on the canvas at its current font size (letters, not bytes).
double textWidth(const Canvas& canvas, const std::string& text);
// Texts by their top-left corner, their top centre, or their top-right corner.
void textAt(Canvas& canvas, double x, double y, const std::string& text);
void centredText(Canvas& canvas, double centreX, double y, const std::string& text);
void rightAlignedText(Canvas& canvas, double rightX, double y, const std::string& text);

// The text broken into lines of at most width letters, at blanks where it can be (a longer word
// is cut); every letter of the text is kept. An empty text gives no lines.
std::vector<std::string> wrappedText(const std::string& text, size_t width);

// The heading of a modern plot: the design's whole title (wrapped), then a line saying what the
// plot shows, both centred over the picture. Returns the y below them.
double drawHeading(Canvas& canvas, const std::string& title, const std::string& subject);

// A frame of a rectangular plot: its area on the canvas and its two axes.
struct PlotFrame {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    AxisRange x;
    AxisRange y;
    double xAt(double value) const;
    double yAt(double value) const;
};

// The values of an axis's ticks: the whole steps from its start to its end (the ends need not be
// whole steps).
std::vector<double> tickValues(const AxisRange& axis);

// The frame's grid, its outline, the tick values below and to the left of it, the title of the
// values above its top-left corner (a line and a half above it, clear of the top value's label)
// ("Gain (dBd)") and, when xTitle is not empty, the title of the x axis below the tick values.
// xLabelEvery: every how many steps an x tick is labelled.
void drawFrame(Canvas& canvas, const PlotFrame& frame, const std::string& yTitle,
               const std::string& xTitle, int xLabelEvery = 1);

// The polyline through the points, cut at the frame's edges; a point that is not finite lifts
// the pen.
void drawClippedTrace(Canvas& canvas, const PlotFrame& frame, const std::vector<double>& x,
                      const std::vector<double>& y);

// A legend: one row per entry, a short line in the entry's colour and pen, then its text.
struct LegendEntry {
    int colour = kModernInk;
    PenStyle pen = PenStyle::Solid;
    std::string text;
};
// Draws the legend from (x, y) down; returns the y below it.
double drawLegend(Canvas& canvas, double x, double y, const std::vector<LegendEntry>& entries);

// The same entries side by side from (x, y), in rows that end before right; returns the y below.
double drawLegendRow(Canvas& canvas, double x, double y, double right,
                     const std::vector<LegendEntry>& entries);

// A table of texts: the header rows in faint ink, then the rows; each column right-aligned in
// its width of letters except the first, left-aligned. Returns the y below it.
struct TableRow {
    int colour = kModernInk;
    std::vector<std::string> cells;
};
double drawTable(Canvas& canvas, double x, double y, const std::vector<int>& widths,
                 const std::vector<TableRow>& rows, size_t headerRows);

// How the modern plots name a model: "Classic", "NEC 2 (21 segments)", "Fast MoM (9 modes)";
// the NEC 2 segments per element as the options ask for them, the modes of the element with the
// most as the model puts them on the design.
std::string modernModelName(ModelKind model, const PlotData& data);
// The model's name alone, for tables and read-outs: "Classic", "NEC 2", "Fast MoM".
const char* modernShortModelName(ModelKind model);
// The colour of the k-th model drawn (0 first).
int modernTraceColour(size_t k);

}  // namespace quelmar
