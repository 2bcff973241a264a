#include "commands/toolbox_commands.h"

#include "commands/calculation_driver.h"
#include "commands/input_checks.h"
#include "design/design_checks.h"
#include "design/messages.h"
#include "design/number_forms.h"
#include "session/prompt_number.h"
#include "session/session.h"
#include "toolbox/equivalent_diameters.h"
#include "toolbox/scaling.h"

namespace quelmar {

void scaleDesign(Session& session) {
    DesignRecord& d = session.design;
    if (d.elementCount < 2) {
        session.ui.message(kInsufficientData);
        return;
    }
    if (!checkFrequency(session)) return;  // the old wavelength is the measure of everything
    const float fn = promptNumber(session, "NEW FREQUENCY  (MHz) : ", kScaleTitle, d.frequencyMHz);
    if (fn <= 0) return;
    const float dn = promptNumber(session, "NEW ELEMENT DIAM.(M) : ", kScaleTitle, d.scaleDiameter);
    if (dn <= 0) return;

    ScaledDesign scaled = scaledDesign(d, fn, dn, scalingMethodOf(session.options.scalingMethod));
    if (!scaled.design) {
        session.ui.message(scaled.refusal);
        return;
    }
    d = std::move(*scaled.design);
    session.designDirty = true;
    runBasicCalculation(session);
    d.scaleDiameter = dn;
    session.ui.refreshDisplay();
}
namespace {

void reportDiameter(Session& session) {
    session.ui.messageBox("The effective diameter is " +
                              patternForm(session.design.scaleDiameter, "0.####") +
                              " Metres. \r\nThis value will be saved for the 'SCALE' tool ",
                          MessageButtons::Ok, "Quelmar Version 5.2");
}

void abandon(Session& session) {
    session.design.scaleDiameter = session.design.elementDiameter[2];
}

// The two sides of a rectangle or angle, or nothing when the user abandons.
bool askSides(Session& session, const char* title, float& a, float& b) {
    a = promptNumber(session, "SHORT SIDE  (M) : ", title, 0.001f);
    if (a <= 0) return false;
    b = promptNumber(session, "LONG SIDE   (M) : ", title, 0.001f);
    return b > 0;
}

// The fields the equivalence tools may change; all are kept in the design file.
std::array<float, 3> toolFields(const DesignRecord& d) {
    return {d.scaleDiameter, d.matchParam2, d.matchParam3};
}

// Runs one equivalence tool and marks the design changed when the tool changed it.
void runEquivalenceTool(Session& session, void (*tool)(Session&)) {
    const auto before = toolFields(session.design);
    tool(session);
    if (toolFields(session.design) != before) session.designDirty = true;
}

void rectangleTool(Session& session) {
    float a = 0;
    float b = 0;
    if (!askSides(session, "RECTANGLE EQUIVALENCE ", a, b)) return abandon(session);
    session.design.scaleDiameter = rectangleDiameter(a, b);
    reportDiameter(session);
}

void lShapeTool(Session& session) {
    float a = 0;
    float b = 0;
    if (!askSides(session, "L SHAPE EQUIVALENCE ", a, b)) return abandon(session);
    session.design.scaleDiameter = lShapeDiameter(a, b);
    reportDiameter(session);
}

void foldedTool(Session& session) {
    constexpr const char* kTitle = "FOLDED DIPOLE TYPE EQUIVALENCE ";
    DesignRecord& d = session.design;
    const float d1 = promptNumber(session, "ELEMENT DIAM  (M) : ", kTitle, d.elementDiameter[2]);
    if (d1 <= 0) return abandon(session);
    if (d.matchParam3 == 0) d.matchParam3 = d.elementDiameter[2];
    const float d2 = promptNumber(session, "ARM DIAM.     (M) : ", kTitle, d.matchParam3);
    if (d2 <= 0) return abandon(session);
    if (d.matchParam2 == 0) d.matchParam2 = 2 * d.elementDiameter[2];
    const float s = promptNumber(session, "ARM SPACING   (M) : ", kTitle, d.matchParam2);
    if (s <= 0) return abandon(session);
    const float diameter = foldedDiameter(d1, d2, s);
    // Positive inputs always give a finite diameter unless they are extreme; never store
    // anything else.
    if (!std::isfinite(diameter)) return abandon(session);
    d.scaleDiameter = diameter;
    reportDiameter(session);
}

}  // namespace

void rectangleEquivalence(Session& session) {
    runEquivalenceTool(session, rectangleTool);
}

void lShapeEquivalence(Session& session) {
    runEquivalenceTool(session, lShapeTool);
}

void foldedEquivalence(Session& session) {
    runEquivalenceTool(session, foldedTool);
}

void boomCorrection(Session& session) {
    DesignRecord& d = session.design;
    if (!checkFrequency(session)) return;  // the correction is a fraction of the wavelength
    if (d.boomDiameter == 0) {
        d.boomDiameter = proposedBoomDiameter(
            d.elementSpacing[std::clamp<int>(d.elementCount, 0, kMaxElements)]);
    }
    const auto answer =
        session.ui.inputPrompt("BOOM DIAM. (METERS, 0 = No Boom) : ", "CONDUCTING BOOM CORRECTION",
                               patternForm(d.boomDiameter, "0.####"));
    float diameter = answer ? static_cast<float>(leadingNumber(*answer)) : 0.0f;
    if (!std::isfinite(diameter)) diameter = 0;
    d.boomDiameter = diameter;
    d.boomCorrectionFactor =
        boomCorrectionFactor(d.boomDiameter, d.frequencyMHz, session.options.boomCorrectionMethod);
    session.designDirty = true;
    session.ui.refreshDisplay();
}

}  // namespace quelmar
