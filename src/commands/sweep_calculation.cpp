#include "commands/sweep_calculation.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/frequency_band.h"
#include "analysis/model_sweep.h"
#include "commands/engine_runs.h"
#include "commands/frequency_range.h"
#include "commands/match_commands.h"
#include "commands/model_runs.h"
#include "design/messages.h"
#include "design/model_kind.h"
#include "design/number_forms.h"
#include "session/session.h"

namespace quelmar {

namespace {

constexpr const char* kNoLineImpedance =
    "The feed line impedance must be greater than 0 for an overall response; set it in a "
    "Toolbox > Match window first.";

bool hasElements(Session& session) {
    if (session.design.elementCount >= 2) return true;
    session.ui.message(kInsufficientData);
    return false;
}

// The band to calculate over: asked for, or the session's own, which must be a band.
bool bandReady(Session& session, bool askRange) {
    if (askRange) return askFrequencyRange(session);
    if (isSweepBand(session.sweep.sweepFromMHz, session.sweep.sweepToMHz)) return true;
    session.ui.message(kToBelowFrom);
    return false;
}

// What an overall response needs before the band: elements, a feed line to match to, and a
// match (a direct connection when there is none; when that cannot be made it has said why).
bool overallReady(Session& session) {
    if (!hasElements(session)) return false;
    const float z0 = session.design.lineImpedance;
    if (!(z0 > 0) || !std::isfinite(z0)) {
        session.ui.message(kNoLineImpedance);
        return false;
    }
    if (session.design.matchType.empty()) return directConnection(session).complete;
    return true;
}

}  // namespace

bool sweepWith(Session& session, ModelKind model, bool askRange) {
    if (!hasElements(session) || !bandReady(session, askRange)) return false;
    SweepState& sweep = session.sweep;
    // Each frequency is computed quietly; a failure is told once, at the end.
    const BandFigures band = bandFigures(model, session.design, session.options, sweep.sweepFromMHz,
                                         sweep.sweepToMHz, deckRunnerOf(session));
    if (!band.whole()) {
        showMessages(session, band.messages);
        return false;
    }
    ModelSweep& curves = sweep.of(model);
    for (int i = 0; i < kSweepPoints; ++i) {
        const FrequencyFigures& at = band.figures[static_cast<size_t>(i)];
        curves.gain[i] = at.gainDb;
        curves.frontToBack[i] = at.frontToBackDb;
        curves.zinReal[i] = at.zinReal;
        curves.zinImag[i] = at.zinImag;
        if (at.efficiencyPercent) curves.efficiency[i] = *at.efficiencyPercent;
    }
    // The Classic sweep leaves the design solved at its own frequency, on display.
    if (model == ModelKind::Classic) {
        runClassicModel(session);
        session.ui.refreshDisplay();
    }
    return true;
}

bool overallWith(Session& session, ModelKind model, bool askRange) {
    if (!overallReady(session)) return false;
    const float z0 = session.design.lineImpedance;
    if (!bandReady(session, askRange)) return false;
    SweepState& sweep = session.sweep;
    const BandFigures band = bandFigures(model, session.design, session.options, sweep.sweepFromMHz,
                                         sweep.sweepToMHz, deckRunnerOf(session));
    const OverallFigures overall =
        overallFigures(model, session.design, sweep.sweepFromMHz, sweep.sweepToMHz, z0, band);
    if (!overall.messages.empty()) {
        showMessages(session, overall.messages);
        return false;
    }
    ModelSweep& curves = sweep.of(model);
    for (int i = 0; i < kSweepPoints; ++i) {
        curves.gain[i] = overall.matchedGainDb[static_cast<size_t>(i)];
        curves.vswr[i] = overall.vswr[static_cast<size_t>(i)];
    }
    return true;
}

}  // namespace quelmar
