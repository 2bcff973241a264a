#include "commands/match_commands.h"

#include "classic/element_corrections.h"
#include "commands/calculation_driver.h"
#include "commands/design_commands.h"
#include "commands/input_checks.h"
#include "commands/single_goal.h"
#include "design/design_checks.h"
#include "design/match_kind.h"
#include "design/messages.h"
#include "design/model_kind.h"
#include "session/session.h"

namespace quelmar {

namespace {

void applyMatchFields(DesignRecord& design, const MatchFields& fields) {
    design.matchType = fields.matchType;
    if (fields.matchParam1) design.matchParam1 = *fields.matchParam1;
    if (fields.matchParam3) design.matchParam3 = *fields.matchParam3;
    if (fields.matchParam4) design.matchParam4 = *fields.matchParam4;
    if (fields.matchSectionZ0) design.matchSectionZ0 = *fields.matchSectionZ0;
    if (fields.matchStepUpRatio) design.matchStepUpRatio = *fields.matchStepUpRatio;
}

// The basic calculation with the trial's match fields in the design; the input impedance, or
// nothing when the model gave no new result (it has said why). A calculation refused for its
// input (spacings out of order, ...) keeps the previous results, which belong to another design;
// the models check the design as the calculation driver hands it to them, element 2 widened.
std::optional<AntennaImpedance> antennaImpedance(Session& session, const MatchTrial& trial) {
    DesignRecord& design = session.design;
    design.matchType = trial.matchType;
    design.matchParam1 = trial.matchParam1;
    design.matchParam3 = trial.matchParam3;
    const int16_t model = session.options.basicCalcModel;
    DesignRecord asComputed = design;
    asComputed.elementDiameter[2] = matchEquivalentDiameter(design);
    const bool inputAccepted = !designInputFault(asComputed);
    runBasicCalculation(session);
    design.matchType = "";
    if (choiceOfModel(modelOfChoice(model)) != model) return std::nullopt;  // not one model
    if (!inputAccepted) return std::nullopt;
    if (!modelNamed(design.lastModelName)) return std::nullopt;
    return AntennaImpedance{design.zinReal, design.zinImag};
}

}  // namespace

MatchInputs matchInputsOf(const DesignRecord& design) {
    MatchInputs in;
    in.lineImpedance = design.lineImpedance;
    in.frequencyMHz = design.frequencyMHz;
    in.drivenLength = design.elementLength[2];
    in.drivenDiameter = design.elementDiameter[2];
    in.spacing = design.matchParam2;
    in.rodDiameter = design.matchParam3;
    in.shuntCapacitor = design.matchParam5;
    in.armLength = design.matchParam1;
    in.boomDiameter = design.boomDiameter;
    in.boomCorrectionFactor = design.boomCorrectionFactor;
    return in;
}

MatchResult runMatchCalculator(Session& session, MatchKind kind) {
    if (session.design.elementCount < 2) {
        session.ui.message(kInsufficientData);
        return {};
    }
    if (!checkFrequency(session)) return {};
    const StoredMatch before = storedMatchOf(session.design);
    const MatchOutcome outcome = calculateMatch(
        kind, matchInputsOf(session.design),
        [&session](const MatchTrial& trial) { return antennaImpedance(session, trial); });
    applyMatchFields(session.design, outcome.fields);
    if (storedMatchOf(session.design) != before) session.designDirty = true;
    if (outcome.message) {
        session.ui.messageBox(*outcome.message, MessageButtons::Ok, outcome.messageTitle);
    }
    session.ui.refreshDisplay();
    return {outcome.complete, outcome.vswr, outcome.suggestedReactance};
}

bool autoAdjustsDriver(MatchKind kind) {
    return kind == MatchKind::Capacitor || kind == MatchKind::Inductor ||
           kind == MatchKind::Hairpin || kind == MatchKind::GammaNoC;
}

MatchResult calculateWithAutoAdjust(Session& session, MatchKind kind, bool autoAdjust) {
    const MatchResult first = runMatchCalculator(session, kind);
    if (!(first.vswr >= 1) || !autoAdjust || !autoAdjustsDriver(kind)) return first;
    resonateDrivenElement(session, first.suggestedReactance);
    return runMatchCalculator(session, kind);
}

StoredMatch storedMatchOf(const DesignRecord& d) {
    return {d.matchType,
            {d.matchParam1, d.matchParam2, d.matchParam3, d.matchParam4, d.matchParam5},
            d.lineImpedance,
            d.matchSectionZ0,
            d.matchStepUpRatio};
}

MatchResult capacitorMatch(Session& session) {
    return runMatchCalculator(session, MatchKind::Capacitor);
}
MatchResult inductorMatch(Session& session) {
    return runMatchCalculator(session, MatchKind::Inductor);
}
MatchResult hairpinMatch(Session& session) {
    return runMatchCalculator(session, MatchKind::Hairpin);
}
MatchResult gammaMatch(Session& session) {
    return runMatchCalculator(session, MatchKind::Gamma);
}
MatchResult gammaNoCMatch(Session& session) {
    return runMatchCalculator(session, MatchKind::GammaNoC);
}
MatchResult teeMatch(Session& session) {
    return runMatchCalculator(session, MatchKind::Tee);
}
MatchResult teeNoCMatch(Session& session) {
    return runMatchCalculator(session, MatchKind::TeeNoC);
}
MatchResult omegaMatch(Session& session) {
    return runMatchCalculator(session, MatchKind::Omega);
}
MatchResult foldedMatch(Session& session) {
    return runMatchCalculator(session, MatchKind::Folded);
}
MatchResult directConnection(Session& session) {
    return runMatchCalculator(session, MatchKind::Direct);
}

void applyMatchFieldDefaults(DesignRecord& design, MatchKind kind) {
    if (design.lineImpedance == 0) design.lineImpedance = 50;
    switch (kind) {
        case MatchKind::Hairpin:
            if (design.matchParam3 == 0) design.matchParam3 = 0.001f;
            if (design.matchParam2 == 0) design.matchParam2 = 0.04f;
            break;
        case MatchKind::Folded:
        case MatchKind::Tee:
        case MatchKind::TeeNoC:
        case MatchKind::Gamma:
        case MatchKind::GammaNoC:
        case MatchKind::Omega:
            if (design.matchParam3 == 0) design.matchParam3 = design.elementDiameter[2] / 3;
            if (design.matchParam2 == 0) {
                design.matchParam2 = design.elementLength[2] / 70;
                const double least =
                    design.elementDiameter[2] / 2.0 + design.matchParam3 / 2.0 + 0.001;
                if (!(design.matchParam2 > least)) {
                    design.matchParam2 = static_cast<float>(design.matchParam2 + least);
                }
            }
            if (kind == MatchKind::Omega && design.matchParam5 == 0) design.matchParam5 = 10;
            break;
        default:
            break;
    }
}

}  // namespace quelmar
