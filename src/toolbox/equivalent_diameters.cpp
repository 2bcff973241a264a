#include "toolbox/equivalent_diameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "design/design_checks.h"
#include "design/number_forms.h"
#include "session.h"
#include "toolbox/prompt_number.h"

namespace quelmar {

namespace {

constexpr double kPi = 3.141592654;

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

float rectangleDiameter(float a, float b) {
    if (a > b) std::swap(a, b);
    return static_cast<float>((0.34 * a / b + 0.25) * 2 * b);
}

float lShapeDiameter(float a, float b) {
    return static_cast<float>((static_cast<double>(a) + b) * 0.4);
}

// The folded-dipole match widens element 2 by the same expression (parallelConductorDiameter),
// with its logarithms in single precision; this tool takes them in double precision.
float foldedDiameter(float d1, float d2, float s) {
    const float r1 = d1 / 2;
    const float r2 = d2 / 2;
    const float p1 = static_cast<float>(kPi * d1);
    const float p2 = static_cast<float>(kPi * d2);
    const double numerator = static_cast<double>(p1) * p1 * std::log(static_cast<double>(r1)) +
                             static_cast<double>(p2) * p2 * std::log(static_cast<double>(r2)) +
                             2.0 * p1 * p2 * std::log(static_cast<double>(s));
    const double sum = static_cast<double>(p1) + p2;
    return static_cast<float>(2 * std::exp(numerator / (sum * sum)));
}

float boomCorrectionFactor(float boomDiameter, float frequencyMHz, int method) {
    if (boomDiameter == 0) return 1;
    const float x = static_cast<float>(boomDiameter * frequencyMHz / kSpeedOfLightMetresMHz);
    if (method == 1) return static_cast<float>(12.5975 * x - 114.5 * x * x);
    return static_cast<float>(11.9088 * x + 0.1686);
}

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
        d.boomDiameter =
            d.elementSpacing[std::clamp<int>(d.elementCount, 0, kMaxElements)] / 200 + 0.015f;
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
