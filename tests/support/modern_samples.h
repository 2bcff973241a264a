// Sessions holding real curves for the modern plots: a six-element Yagi at 144 MHz computed by the
// Classic and Fast MoM models, with the NEC 2 slot filled from the Classic curves moved a little
// (so every model's name and trace is drawn without running the engine), and a title long enough
// to need two lines.
#pragma once

#include <string>

#include "analysis/plot_data.h"
#include "commands/pattern_calculation.h"
#include "commands/plot_commands.h"
#include "commands/sweep_calculation.h"
#include "design/model_kind.h"
#include "design/program_options.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"

namespace quelmar::testing {

inline constexpr const char* kLongTitle =
    "Six element Yagi for 144 MHz, long boom, DL6WU-style taper, built from 6 mm aluminium rod "
    "for the two-metre band (end of title)";

// The models every modern plot of these sessions shows.
inline constexpr int16_t kEveryModel = kAllModelsChoice;

// A session with the design, its patterns of every model and the options for the modern style.
inline void fillPatterns(Session& session) {
    session.design = yagiDesign(6);
    session.design.title = kLongTitle;
    session.options.patternPlanes = 2;
    session.options.graphStyle = kModernPolarStyle;
    computePattern(session, ModelKind::Classic);
    computePattern(session, ModelKind::Mom);
    ModelPattern nec = session.patterns.of(ModelKind::Classic);
    for (size_t j = 1; j < nec.e.size(); ++j) {
        nec.e[j] = nec.e[j] > 1 ? nec.e[j] - 1 : nec.e[j];
        nec.h[j] = nec.h[j] > 1 ? nec.h[j] - 1 : nec.h[j];
    }
    session.patterns.of(ModelKind::Nec2) = nec;
    session.options.patternCalcModel = kEveryModel;
}

// The same with the band's sweep (overall: the overall response) of every model.
inline void fillBand(Session& session, bool overall) {
    session.design = yagiDesign(6);
    session.design.title = kLongTitle;
    session.design.lineImpedance = 50;
    session.options.graphStyle = kModernPolarStyle;
    session.sweep.sweepFromMHz = 143;
    session.sweep.sweepToMHz = 146;
    for (ModelKind model : {ModelKind::Classic, ModelKind::Mom}) {
        if (overall) {
            overallWith(session, model, false);
        } else {
            sweepWith(session, model, false);
        }
    }
    ModelSweep nec = session.sweep.of(ModelKind::Classic);
    for (int k = 0; k < kSweepPoints; ++k) {
        nec.gain[k] += 0.3f;
        nec.zinReal[k] += 2;
        nec.zinImag[k] -= 3;
        nec.vswr[k] *= 1.05f;
    }
    session.sweep.of(ModelKind::Nec2) = nec;
    session.options.sweepCalcModel = kEveryModel;
}

}  // namespace quelmar::testing
