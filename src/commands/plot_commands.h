// Calculate > Pattern, Sweep and Overall: each runs its calculations with the model or models
// the options choose, and when every one succeeded draws the plot and shows it in the Plot
// window.
#pragma once

#include <string>

#include "analysis/plot_data.h"
#include "drawing/plot_picture.h"

namespace quelmar {

struct Session;

// What the plots of the Session are drawn from.
PlotData plotDataOf(const Session& session);

// The pictures and the CSV text of the Session's plots (see the pure functions of the same names);
// the CSV text of the antenna drawing is its materials list.
PlotPicture polarPlotPicture(const Session& session);
PlotPicture linearPlotPicture(const Session& session);
PlotPicture sweepPlotPicture(const Session& session);
PlotPicture overallPlotPicture(const Session& session);
PlotPicture smithChartPicture(const Session& session);
std::string plotCsvText(const Session& session, const std::string& tag);

// The pattern of each chosen model (both always run when both are chosen), then the linear plot
// (graph style 2) or the polar plot. The design's gain is 0 afterwards, whatever happened; the
// main window is not refreshed.
void calculatePattern(Session& session);

// The sweep of each chosen model over one band (asked once), then the sweep plot.
void calculateSweep(Session& session);

// The overall response of each chosen model over one band, then the overall plot; whatever
// happened, the design is calculated again at its own frequency and shown.
void calculateOverall(Session& session);

// Draws the plot and shows it in the Plot window; fewer than two elements: "Insufficient Data".
void drawPolarPlot(Session& session);

void drawLinearPlot(Session& session);

// Draws the plot and shows it in the Plot window. The sweep plot refuses fewer than two
// elements with "Insufficient Data"; the overall plot follows a successful overall calculation.
void drawSweepPlot(Session& session);

void drawOverallPlot(Session& session);

}  // namespace quelmar
