#include "nec/nec_basic.h"

#include "design/design_checks.h"
#include "design/design_commands.h"
#include "design/number_forms.h"
#include "nec/engine_output.h"
#include "nec/engine_run.h"
#include "session.h"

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
    design.lastModelName = "Nec 2";
    design.lastSegments = plainForm(static_cast<int>(session.options.necSegments));
    design.lastConductivityName = session.options.conductivityName;
}

}  // namespace quelmar
