// Calculate > Pattern, Sweep and Overall: each runs its calculations with the model or models
// the options choose, and when every one succeeded draws the plot and shows it in the Plot
// window.
#pragma once

namespace quelmar {

struct Session;

// The pattern of each chosen model (both always run when both are chosen), then the linear plot
// (graph style 2) or the polar plot. The design's gain is 0 afterwards, whatever happened; the
// main window is not refreshed.
void calculatePattern(Session& session);

// The sweep of each chosen model over one band (asked once), then the sweep plot.
void calculateSweep(Session& session);

// The overall response of each chosen model over one band, then the overall plot; whatever
// happened, the design is calculated again at its own frequency and shown.
void calculateOverall(Session& session);

}  // namespace quelmar
