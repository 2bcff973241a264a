#include "commands/pattern_calculation.h"

#include "analysis/classic_pattern.h"
#include "analysis/pattern_levels.h"
#include "classic/classic_solver.h"
#include "commands/design_commands.h"
#include "commands/engine_runs.h"
#include "commands/input_checks.h"
#include "commands/model_runs.h"
#include "design/design_checks.h"
#include "design/messages.h"
#include "design/model_kind.h"
#include "design/number_forms.h"
#include "nec/engine_output.h"
#include "nec/engine_run.h"
#include "session/classic_state.h"
#include "session/session.h"

namespace quelmar {

namespace {

// The options' pattern planes, set for the length of one calculation and put back afterwards.
class PatternPlanesFor {
  public:
    PatternPlanesFor(ProgramOptions& options, int16_t planes)
        : options_(options), saved_(options.patternPlanes) {
        options_.patternPlanes = planes;
    }
    ~PatternPlanesFor() { options_.patternPlanes = saved_; }
    PatternPlanesFor(const PatternPlanesFor&) = delete;
    PatternPlanesFor& operator=(const PatternPlanesFor&) = delete;

  private:
    ProgramOptions& options_;
    int16_t saved_;
};

bool computeClassicPattern(Session& session) {
    if (session.design.elementCount < 2) {
        session.ui.message(kInsufficientData);
        return false;
    }
    // A refused design leaves the currents of an earlier calculation: never a pattern of those.
    if (!runClassicModel(session)) return false;
    const ClassicState& solved = session.classic;
    auto pattern = classicPatternOf(session.design, solved.waveNumber, solved.elementCurrentRe,
                                    solved.elementCurrentIm);
    if (!pattern) {
        session.ui.message(kNoClassicPattern);
        return false;
    }
    PatternState& p = session.patterns;
    p.of(ModelKind::Classic).e = pattern->e;
    p.of(ModelKind::Classic).h = pattern->h;
    p.of(ModelKind::Classic).beamwidthE = pattern->beamwidthE;
    p.of(ModelKind::Classic).beamwidthH = pattern->beamwidthH;
    return true;
}

bool runNecPatternPlane(Session& session, const std::string& planeLetter,
                        PatternArray& patternArray, float& beamwidthOut) {
    beamwidthOut = 0;
    NecDeckRequest request;
    request.segments = session.options.necSegments;
    request.patternPoints = kPatternDirections;
    request.plane = planeLetter;
    request.frequencySteps = 1;
    auto text = runEngineOnDeck(session, request, DeckFailureReport::CheckDataFile);
    if (!text) return false;
    if (text->empty()) return true;

    const EngineOutput output = readEngineOutput(*text, 1, kPatternDirections);
    const EngineRecord& record = output.records.front();
    DesignRecord& design = session.design;
    if (output.fieldsRead >= 1) design.zinReal = record.zinReal;
    if (output.fieldsRead >= 2) design.zinImag = record.zinImag;
    if (output.fieldsRead >= 3) design.efficiencyPercent = record.efficiencyPercent;
    if (output.fieldsRead >= 4) design.gainDb = record.gainsDbi[0];
    if (!output.complete) {
        session.ui.message(kNecDataProblem);
        return true;
    }

    design.frontToBackDb = record.gainsDbi[0] - record.gainsDbi[kPatternDirections - 1];
    beamwidthOut = necPatternFromRecord(record, patternArray);
    return true;
}

bool computeNecPattern(Session& session) {
    DesignRecord& design = session.design;
    if (design.elementCount < 2) {
        clearResults(design);
        session.ui.message(kInsufficientData);
        return false;
    }
    // Input the models cannot take is refused before any deck is written and changes nothing.
    if (!checkDesignInput(session)) return false;
    clearResults(design);
    PatternState& p = session.patterns;
    const int16_t planes = session.options.patternPlanes;
    float widthE = 0;
    float widthH = 0;
    bool engineRan = true;
    if (planes == 0 || planes == 2) {
        engineRan = runNecPatternPlane(session, "E", p.of(ModelKind::Nec2).e, widthE);
    }
    // An engine that failed on the E plane (a deck it refuses, no engine, Give Up) fails the
    // same way on the H plane: the failure is told once, and no pattern comes.
    if ((planes == 1 || planes == 2) && engineRan) {
        runNecPatternPlane(session, "H", p.of(ModelKind::Nec2).h, widthH);
    }
    const bool done = (planes == 1 || widthE != 0) && (planes == 0 || widthH != 0);
    if (!done) return false;
    p.of(ModelKind::Nec2).beamwidthH = widthH;
    p.of(ModelKind::Nec2).beamwidthE = widthE;
    design.lastModelName = modelName(ModelKind::Nec2);
    design.lastSegments = plainForm(static_cast<int>(session.options.necSegments));
    design.lastConductivityName = session.options.conductivityName;
    return true;
}

// The Fast MoM model run as the basic calculation runs it, then both planes from its currents.
bool computeMomPattern(Session& session) {
    const auto solution = runMomModel(session);
    if (!solution) return false;
    const auto pattern = momPatternOf(*solution);
    if (!pattern) {
        session.ui.message(kNoClassicPattern);
        return false;
    }
    session.patterns.of(ModelKind::Mom) = *pattern;
    return true;
}

// The pattern of one plane of the model chosen for optimisation, or nothing when it cannot be
// calculated.
const PatternArray* optimiserPattern(Session& session, bool ePlane) {
    PatternPlanesFor planes(session.options, ePlane ? 0 : 1);
    const ModelKind model = modelOfChoice(session.options.autoCalcModel);
    if (!computePattern(session, model)) return nullptr;
    const ModelPattern& pattern = session.patterns.of(model);
    return ePlane ? &pattern.e : &pattern.h;
}

}  // namespace

bool computePattern(Session& session, ModelKind model) {
    switch (model) {
        case ModelKind::Nec2:
            return computeNecPattern(session);
        case ModelKind::Mom:
            return computeMomPattern(session);
        case ModelKind::Classic:
            break;
    }
    return computeClassicPattern(session);
}

float patternSidelobeFigure(Session& session, const std::string& planeLetter,
                            const std::string& selector) {
    const PatternArray* pattern = optimiserPattern(session, planeLetter == "E");
    if (!pattern) return 0;
    const LobeFigures figures = analyseLobes(*pattern, session.options.sidelobeFloorDb);
    return selector == "S" ? figures.average : figures.strongest;
}

bool patternLobeFigures(Session& session, LobeFigures& figures) {
    const PatternArray* pattern = optimiserPattern(session, true);
    if (!pattern) return false;
    figures = analyseLobes(*pattern, session.options.sidelobeFloorDb);
    return true;
}

}  // namespace quelmar
