#include "commands/plot_commands.h"

#include "analysis/pattern_plots.h"
#include "analysis/plot_export.h"
#include "analysis/response_plots.h"
#include "analysis/smith_chart.h"
#include "commands/calculation_driver.h"
#include "commands/construction_commands.h"
#include "commands/pattern_calculation.h"
#include "commands/sweep_calculation.h"
#include "design/messages.h"
#include "session/session.h"
#include "toolbox/antenna_drawing.h"

namespace quelmar {

PlotData plotDataOf(const Session& session) {
    return {session.design, session.options, session.patterns, session.sweep};
}

PlotPicture polarPlotPicture(const Session& session) {
    return polarPlotPicture(plotDataOf(session));
}

PlotPicture linearPlotPicture(const Session& session) {
    return linearPlotPicture(plotDataOf(session));
}

PlotPicture sweepPlotPicture(const Session& session) {
    return sweepPlotPicture(plotDataOf(session));
}

PlotPicture overallPlotPicture(const Session& session) {
    return overallPlotPicture(plotDataOf(session));
}

PlotPicture smithChartPicture(const Session& session) {
    return smithChartPicture(plotDataOf(session));
}

std::string plotCsvText(const Session& session, const std::string& tag) {
    if (tag == kDrawingTag) return materialsCsvText(session);
    return plotCsvText(plotDataOf(session), tag);
}

void calculatePattern(Session& session) {
    const int16_t model = session.options.patternCalcModel;
    bool done = true;
    if (model == 0 || model == 2) done = computeClassicPattern(session) && done;
    if (model == 1 || model == 2) done = computeNecPattern(session) && done;
    if (done) {
        if (session.options.graphStyle == 2) {
            drawLinearPlot(session);
        } else {
            drawPolarPlot(session);
        }
    }
    session.design.gainDb = 0;
}

void calculateSweep(Session& session) {
    bool done = false;
    switch (session.options.sweepCalcModel) {
        case 0:
            done = classicSweep(session, true);
            break;
        case 1:
            done = necSweep(session, true);
            break;
        default:
            done = classicSweep(session, true) && necSweep(session, false);
            break;
    }
    if (done) drawSweepPlot(session);
}

void calculateOverall(Session& session) {
    bool done = false;
    switch (session.options.sweepCalcModel) {
        case 0:
            done = classicOverall(session, true);
            break;
        case 1:
            done = necOverall(session, true);
            break;
        default:
            done = classicOverall(session, true) && necOverall(session, false);
            break;
    }
    if (done) drawOverallPlot(session);
    runBasicCalculation(session);
}

void drawPolarPlot(Session& session) {
    if (session.design.elementCount < 2) {
        session.ui.message(kInsufficientData);
        return;
    }
    session.ui.showPlot(polarPlotPicture(session));
}

void drawLinearPlot(Session& session) {
    if (session.design.elementCount < 2) {
        session.ui.message(kInsufficientData);
        return;
    }
    session.ui.showPlot(linearPlotPicture(session));
}

void drawSweepPlot(Session& session) {
    if (session.design.elementCount < 2) {
        session.ui.message(kInsufficientData);
        return;
    }
    session.ui.showPlot(sweepPlotPicture(session));
}

void drawOverallPlot(Session& session) {
    session.ui.showPlot(overallPlotPicture(session));
}

}  // namespace quelmar
