#include "analysis/plot_commands.h"

#include "analysis/calculation_driver.h"
#include "analysis/pattern_calculation.h"
#include "analysis/pattern_plots.h"
#include "analysis/response_plots.h"
#include "analysis/sweep_calculation.h"
#include "session.h"

namespace quelmar {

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

}  // namespace quelmar
