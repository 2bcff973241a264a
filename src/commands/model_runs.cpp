#include "commands/model_runs.h"

#include <algorithm>

#include "analysis/model_sweep.h"
#include "classic/classic_solver.h"
#include "commands/design_commands.h"
#include "commands/engine_runs.h"
#include "commands/input_checks.h"
#include "design/design_checks.h"
#include "design/messages.h"
#include "design/model_kind.h"
#include "design/number_forms.h"
#include "nec/engine_output.h"
#include "nec/engine_run.h"
#include "session/classic_state.h"
#include "session/session.h"

namespace quelmar {

void runNecBasic(Session& session) {
    DesignRecord& design = session.design;
    if (design.elementCount <= 1) {
        clearResults(design);
        session.ui.message(kInsufficientData);
        return;
    }
    // Input the models cannot take is refused before any deck is written and changes nothing.
    if (!checkDesignInput(session)) return;
    clearResults(design);
    NecDeckRequest request;
    request.segments = session.options.necSegments;
    request.patternPoints = 2;
    request.plane = basicRunPlane(session.options);
    request.frequencySteps = 1;
    auto text = runEngineOnDeck(session, request, DeckFailureReport::NameTheFile);
    if (!text) return;

    if (!text->empty()) {
        EngineOutput output = readEngineOutput(*text, 1, 2);
        const EngineRecord& record = output.records.front();
        int read = output.fieldsRead;
        if (read >= 1) design.zinReal = record.zinReal;
        if (read >= 2) design.zinImag = record.zinImag;
        if (read >= 3) design.efficiencyPercent = record.efficiencyPercent;
        if (read >= 4) design.gainDb = record.gainsDbi[0];
        if (!output.complete) {
            session.ui.message(kNecDataProblem);
            return;
        }
        float forward = record.gainsDbi[0];
        float backward = record.gainsDbi[1];
        design.frontToBackDb = forward - backward;
        design.gainDb = shownGain(forward, session.options.gainInDbi);
    }
    design.lastModelName = modelName(ModelKind::Nec2);
    design.lastSegments = plainForm(static_cast<int>(session.options.necSegments));
    design.lastConductivityName = session.options.conductivityName;
}

bool runClassicModel(Session& session) {
    DesignRecord& design = session.design;
    if (design.elementCount < 2) {
        session.ui.message(kInsufficientData);
        return false;
    }
    const bool doublePrecision = session.options.classicPrecision != 0;
    ClassicState& state = session.classic;
    // The double-precision calculation hands its currents to the single-precision arrays even
    // when it refuses the design; those are then the ones it left before.
    auto handOnDoubleCurrents = [&] {
        if (!doublePrecision) return;
        for (int i = 0; i < kElementSlots; ++i) {
            state.elementCurrentRe[i] = static_cast<float>(state.elementCurrentReDouble[i]);
            state.elementCurrentIm[i] = static_cast<float>(state.elementCurrentImDouble[i]);
        }
    };
    // Input the model cannot take (spacings out of order among it) changes no result.
    if (auto fault = designInputFault(design)) {
        handOnDoubleCurrents();
        session.ui.message(*fault);
        return false;
    }
    clearResults(design);

    const ClassicSolution solution =
        solveClassic(design, classicPrecisionOf(session.options.classicPrecision));
    if (solution.refusal) {
        handOnDoubleCurrents();
        session.ui.message(*solution.refusal);
        return false;
    }

    state.waveNumber = solution.waveNumber;
    state.elementCurrentRe = solution.currentRe;
    state.elementCurrentIm = solution.currentIm;
    if (doublePrecision) {
        state.elementCurrentReDouble = solution.currentReDouble;
        state.elementCurrentImDouble = solution.currentImDouble;
    }
    state.forwardGainRatio = solution.forwardGainRatio;
    state.frontToBackRatio = solution.frontToBackRatio;

    design.zinReal = solution.zinReal;
    design.zinImag = solution.zinImag;
    design.gainDb = classicGainDb(solution, session.options.gainInDbi);
    design.frontToBackDb = solution.frontToBackDb;
    design.lastModelName = modelName(ModelKind::Classic);
    design.lastSegments = "1";
    design.lastConductivityName = "Lossless";
    return true;
}

int momModesOfDesign(const DesignRecord& design, const MomSettings& settings) {
    int modes = 0;
    for (int i = 1; i <= design.elementCount && i <= kMaxElements; ++i) {
        modes =
            std::max(modes, momModesFor(design.elementLength[i], design.frequencyMHz, settings));
    }
    return modes;
}

std::optional<MomSolution> runMomModel(Session& session) {
    DesignRecord& design = session.design;
    if (design.elementCount < 2) {
        session.ui.message(kInsufficientData);
        return std::nullopt;
    }
    // Input the model cannot take (spacings out of order among it) changes no result.
    if (!checkDesignInput(session)) return std::nullopt;
    clearResults(design);
    const MomSettings settings = momSettingsOf(session.options);
    MomWorkspace workspace;
    MomSolution solution = solveMom(design, settings, workspace);
    if (solution.refusal) {
        session.ui.message(*solution.refusal);
        return std::nullopt;
    }
    const FrequencyFigures figures = momFigures(solution, session.options.gainInDbi);
    design.zinReal = figures.zinReal;
    design.zinImag = figures.zinImag;
    design.gainDb = figures.gainDb;
    design.frontToBackDb = figures.frontToBackDb;
    design.efficiencyPercent = figures.efficiencyPercent.value_or(100);
    design.lastModelName = modelName(ModelKind::Mom);
    design.lastSegments = plainForm(momModesOfDesign(design, settings));
    design.lastConductivityName = session.options.conductivityName;
    return solution;
}

}  // namespace quelmar
