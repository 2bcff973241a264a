#include "design/display_texts.h"

#include <algorithm>
#include <cmath>

#include "design/match_kind.h"
#include "design/model_kind.h"
#include "design/number_forms.h"
#include "design/text_encoding.h"

namespace quelmar {

namespace {

std::string blanks(int count) {
    return std::string(static_cast<size_t>(count), ' ');
}

std::string matchText(const DesignRecord& d) {
    const std::string p1 = patternForm(d.matchParam1, "0.0##");
    const std::string p2 = patternForm(d.matchParam2, "0.0##");
    const std::string p3 = patternForm(d.matchParam3, " 0.0###");
    const std::string p4 = patternForm(d.matchParam4, "###0");
    const std::string p5 = patternForm(d.matchParam5, "###0");
    const auto kind = matchKindOf(d.matchType);
    if (!kind) return "";
    switch (*kind) {
        case MatchKind::Folded:
            return " Folded Dipole of arm length " + p1 + " (M)  Spacing " + p2 + "(M) Diam. " +
                   p3 + "(M) C. " + p4 + "(pF) ";
        case MatchKind::Gamma:
            return " Gamma Match - ARM LENGTH " + p1 + " (M)  SPACING " + p2 + "(M) DIAM. " + p3 +
                   "(M) C. " + p4 + "(pF) ";
        case MatchKind::Omega:
            return " Omega Match - ARM LENGTH " + p1 + " (M)  SPACING " + p2 + "(M) DIAM. " + p3 +
                   "(M) C1. " + p4 + "(pF) C2. " + p5 + "(pF)";
        case MatchKind::Tee:
            return " Tee Match - ARM LENGTH " + p1 + " (M)  SPACING " + p2 + "(M) DIAM. " + p3 +
                   "(M) C. " + p4 + "(pF) ";
        case MatchKind::Direct:
            return "Direct Connection of Transmission Line Impedance =  " +
                   patternForm(d.lineImpedance, "##0.0") + " Ohms";
        case MatchKind::Inductor:
            return " L Match using shunt L of " + patternForm(d.matchParam4, "###0.0##") + "(uH)";
        case MatchKind::Capacitor:
            return " C Match using shunt C of " + patternForm(d.matchParam4, "###0.0##") + "(pF)";
        case MatchKind::Hairpin:
            return " Hairpin Match - Hairpin LENGTH " + p1 + " (M)  SPACING " + p2 + "(M) DIAM. " +
                   p3 + "(M)";
        case MatchKind::GammaNoC:
            return " Gamma (No C)Match - ARM LENGTH " + p1 + " (M)  SPACING " + p2 + "(M) DIAM. " +
                   p3 + "(M) ";
        case MatchKind::TeeNoC:
            return " Tee (No C)Match - ARM LENGTH " + p1 + " (M)  SPACING " + p2 + "(M) DIAM. " +
                   p3 + "(M) ";
    }
    return "";
}

}  // namespace

std::string elementName(int element) {
    if (element == 1) return "Ref.   ";
    if (element == 2) return "Drv.   ";
    return std::to_string(element - 2) + "D";
}

std::string oneColumnHeading() {
    return "Elem." + blanks(10) + "Spacing(M)" + blanks(8) + "Length(M)" + blanks(8) + "Diam.(M)";
}

std::string twoColumnHeading() {
    return oneColumnHeading() + blanks(18) + "Elem." + blanks(13) + "Spacing(M)" + blanks(9) +
           "Length(M)" + blanks(9) + "Diam.(M)";
}

std::string padRight(std::string_view text, int width) {
    const size_t w = static_cast<size_t>(std::max(width, 0));
    std::string padded(text.substr(0, w));
    padded.resize(w, ' ');
    return padded;
}

std::string elementRowText(const DesignRecord& design, int element) {
    return padRight(elementName(element), 8) + blanks(2) +
           padRight(patternForm(design.elementSpacing[element], "#0.0###"), 8) + blanks(3) +
           padRight(patternForm(shownLength(design, element), "#0.0###"), 8) + blanks(3) +
           padRight(patternForm(design.elementDiameter[element], "0.0####"), 8);
}

std::string boomMethodSuffix(const ProgramOptions& options) {
    return options.boomCorrectionMethod == 1
               ? " (M)    Element lengths displayed using GE3SEK/DL6WU correction factor"
               : " (M)    Element lengths displayed using NBS correction factor";
}

DisplayTexts displayTexts(const DesignRecord& design, const ProgramOptions& options,
                          const std::array<std::string, kElementRows>& previousRows) {
    DisplayTexts t;
    t.file = "FILE: " + design.filePath;
    t.lastSaved = "LAST SAVED: " + design.lastSaved;
    t.title = shownDesignText(design.title);
    t.source = shownDesignText(design.source);
    t.comments = shownDesignText(design.comments);
    t.frequency = plainForm(design.frequencyMHz);

    t.tableHeading = design.elementLength[13] != 0 ? twoColumnHeading() : oneColumnHeading();

    if (design.gainDb != 0) {
        t.gain = "Gain: " + patternForm(design.gainDb, "###0.0#") +
                 (options.gainInDbi ? " dBi" : " dBd");
    }
    if (design.frontToBackDb != 0) {
        t.frontToBack = "F/B: " + patternForm(design.frontToBackDb, "###0.0#") + " dB";
    }
    if (design.zinReal != 0) {
        const std::string reactance =
            design.zinImag < 0 ? " - J " + patternForm(std::fabs(design.zinImag), "###0.##")
                               : " + J " + patternForm(design.zinImag, "###0.##");
        t.zin = "Z IN: " + patternForm(design.zinReal, "###0.0#") + reactance + " OHMS";
    }
    if (modelNamed(design.lastModelName) == ModelKind::Classic) {
        t.model = design.lastModelName + " Model";
        t.modelAdvice = kClassicModelAdvice;
    } else if (modelNamed(design.lastModelName) == ModelKind::Mom) {
        t.model = design.lastModelName + design.lastSegments + " modes";
        t.modelAdvice = kMomModelAdvice;
        t.efficiency = "Eff: " + patternForm(design.efficiencyPercent, "##0.0") + " %";
    } else if (!namesNoModel(design.lastModelName)) {
        t.model = design.lastModelName + " " + design.lastSegments + " segs.";
        t.efficiency = "Eff: " + patternForm(design.efficiencyPercent, "##0.0") + " %";
    }
    const bool resultsShown =
        !(t.gain.empty() && t.frontToBack.empty() && t.zin.empty() && t.model.empty());
    t.resultsOutOfDate = resultsShown && resultsOutOfDate(design);

    t.rows = previousRows;
    const int count = std::clamp<int>(design.elementCount, 0, kMaxElements);
    for (int i = 1; i <= count; ++i) {
        if (design.elementLength[i] != 0) t.rows[i - 1] = elementRowText(design, i);
    }
    t.visibleRows = count;

    if (design.boomDiameter != 0) {
        t.boom =
            " Boom diam.  " + patternForm(design.boomDiameter, "0.0##") + boomMethodSuffix(options);
    }
    t.match = matchText(design);
    return t;
}

}  // namespace quelmar
