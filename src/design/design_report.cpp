#include "design/design_report.h"

#include "design/display_texts.h"
#include "design/match_kind.h"
#include "design/messages.h"
#include "design/model_kind.h"
#include "design/text_encoding.h"
#include "design/text_records.h"

namespace quelmar {

namespace {

// The match section's lines; the last one still lacks the line impedance, which the two
// targets write differently.
struct MatchSection {
    std::vector<std::string> lines;
    std::string impedanceLabel;
};

MatchSection matchSection(const DesignRecord& d, ReportTarget target) {
    const bool printer = target == ReportTarget::Printer;
    const std::string p1 = patternForm(d.matchParam1, "#0.0##");
    const std::string p2 = patternForm(d.matchParam2, "0.0###");
    const std::string p3 = patternForm(d.matchParam3, "0.0###");
    const std::string cap = patternForm(d.matchParam4, "####0.0");
    const std::string discrete = patternForm(d.matchParam4, "####0.0###");
    const std::string p5 = patternForm(d.matchParam5, "####0.0");
    const auto kind = matchKindOf(d.matchType);
    if (!kind) return {};

    // The tee lines are indented by six blanks, the others by five.
    const bool tee = kind == MatchKind::Tee || kind == MatchKind::TeeNoC;
    const std::string in = tee ? "      " : "     ";
    const std::string arms = in + "ARM DIAMETER (M) " + p3 + "   SPACING (M) " + p2;
    switch (*kind) {
        case MatchKind::Tee:
        case MatchKind::Gamma: {
            const std::string name = tee ? "TEE" : "GAMMA";
            return {{in + name + " MATCH PARAMETERS   ", arms,
                     in + "ARM LENGTH (M) " + p1 + "   REQUIRED CAP (pF) " + cap},
                    in + "MATCHING IMPEDANCE  "};
        }
        case MatchKind::TeeNoC:
        case MatchKind::GammaNoC: {
            const std::string name = tee ? "TEE" : "GAMMA";
            const std::string heading = printer ? in + name + " (No C) MATCH PARAMETERS   "
                                                : in + name + " MATCH PARAMETERS (No C)  ";
            return {{heading, arms, in + "ARM LENGTH (M) " + p1}, in + "MATCHING IMPEDANCE  "};
        }
        case MatchKind::Omega:
            return {{in + "OMEGA MATCH PARAMETERS   ", arms,
                     in + "ARM LENGTH (M) " + p1 + "   REQUIRED CAP C1(pF) " + cap},
                    in + "REQUIRED CAP C2(pF) " + p5 + "  MATCHING IMPEDANCE  "};
        case MatchKind::Inductor:
            return {{in + "L MATCH PARAMETERS   ", in + "REQUIRED INDUCTANCE (uH) " + discrete},
                    in + "MATCHING IMPEDANCE  "};
        case MatchKind::Capacitor:
            return {{in + "C MATCH PARAMETERS   ", in + "REQUIRED CAPACITANCE (pF) " + discrete},
                    in + "MATCHING IMPEDANCE  "};
        case MatchKind::Folded:
            return {
                {in + "FOLDED DIPOLE MATCH PARAMETERS   ", arms, in + "REQUIRED CAP (pF) " + cap},
                in + "MATCHING IMPEDANCE  "};
        case MatchKind::Hairpin:
            return {{in + "HAIRPIN MATCH PARAMETERS   ",
                     in + "HAIRPIN ROD DIAMETER (M) " + p3 + "ROD SPACING (M) " + p2,
                     in + "HAIRPIN LENGTH (M) " + p1},
                    in + "MATCHING IMPEDANCE  "};
        case MatchKind::Direct:
            break;
    }
    return {};
}

// The caption, the file, title and comment lines and the date printed.
void addReportHeader(std::vector<std::string>& lines, const DesignRecord& d, const DateTime& now,
                     bool printer) {
    auto empty = [&lines](int count) { lines.insert(lines.end(), static_cast<size_t>(count), ""); };
    if (printer) empty(2);
    lines.push_back(std::string("     ") + kProgramCaption);
    empty(2);
    if (d.lastSaved != "NONE") {
        lines.push_back("     FILE: " + d.filePath + "       LAST SAVED: " + d.lastSaved);
    }
    if (d.title != "NONE") {
        lines.push_back("     TITLE: " + shownDesignText(d.title) +
                        "     SOURCE: " + shownDesignText(d.source));
    }
    if (d.comments != "NONE") lines.push_back("     COMMENTS: " + shownDesignText(d.comments));
    lines.push_back("     PRINTED " + formatDate(now) + "    " + formatTime(now));
    empty(2);
}

// The table of elements: in print zones on the printer, between tabs elsewhere.
void addElementTable(std::vector<std::string>& lines, const DesignRecord& d, bool printer) {
    if (printer) {
        lines.push_back(PrintLine()
                            .text("   ELEMENT NO. ")
                            .zone()
                            .text("LENGTH ")
                            .zone()
                            .text("SPACING")
                            .zone()
                            .text("DIAMETER ")
                            .str());
    } else {
        lines.push_back("   ELEMENT NO. \tLENGTH \tSPACING\tDIAMETER ");
    }
    const int count = std::min<int>(d.elementCount, kMaxElements);
    for (int i = 1; i <= count; ++i) {
        const std::string number = patternForm(static_cast<double>(i), "##");
        const std::string length = patternForm(shownLength(d, i), "#0.###");
        const std::string spacing = patternForm(d.elementSpacing[i], "#0.0##");
        const std::string diameter = patternForm(d.elementDiameter[i], "#0.###");
        if (printer) {
            lines.push_back(PrintLine()
                                .text("       ")
                                .zone()
                                .text(number)
                                .zone()
                                .text(length)
                                .zone()
                                .text(spacing)
                                .zone()
                                .text(diameter)
                                .str());
        } else {
            lines.push_back("    \t" + number + "\t\t" + length + "\t\t" + spacing + "\t\t" +
                            diameter);
        }
    }
}

}  // namespace

std::vector<std::string> designReportLines(const DesignRecord& d, const ProgramOptions& options,
                                           const DateTime& now, ReportTarget target) {
    const bool printer = target == ReportTarget::Printer;
    std::vector<std::string> lines;
    auto empty = [&lines](int count) { lines.insert(lines.end(), static_cast<size_t>(count), ""); };
    addReportHeader(lines, d, now, printer);
    addElementTable(lines, d, printer);

    empty(1);
    lines.push_back("     NOTE ALL DIMENSIONS IN METERS, WITH SPACES MEASURED FROM THE REFLECTOR ");
    if (d.boomDiameter != 0) {
        lines.push_back("     BOOM DIAM   " + patternForm(d.boomDiameter, "0.0##") +
                        boomMethodSuffix(options));
        lines.push_back("     BOOM DIAM   " + patternForm(d.boomDiameter, "0.####") + " (M)   " +
                        "  CORRECTION FACTOR   " + patternForm(d.boomCorrectionFactor, "0.##"));
    }
    empty(1);
    lines.push_back("     FREQUENCY = " + patternForm(d.frequencyMHz, "###0.0#") + "( MHz)");
    empty(1);

    if (d.gainDb != 0) {
        lines.push_back("     INPUT IMPEDANCE = " + patternForm(d.zinReal, "###0.0#") + " J " +
                        patternForm(d.zinImag, "####0.0#") + " OHMS");
        lines.push_back("     FORWARD GAIN = " + patternForm(d.gainDb, "#0.0") +
                        (options.gainInDbi ? " dBi" : " dBd"));
        lines.push_back("     FRONT-TO-BACK RATIO = " + patternForm(d.frontToBackDb, "#0.0") +
                        " dB");
        empty(2);
        if (modelNamed(d.lastModelName) == ModelKind::Classic) {
            lines.push_back("     Calculated using the " + d.lastModelName + " Model");
        } else if (!namesNoModel(d.lastModelName)) {
            const bool mom = modelNamed(d.lastModelName) == ModelKind::Mom;
            lines.push_back("     Calculated using the " + d.lastModelName + " with " +
                            d.lastSegments + (mom ? " modes." : " segs."));
            lines.push_back("     Calculated Eff: " + patternForm(d.efficiencyPercent, "##0.0") +
                            " %");
            lines.push_back("     Using " + d.lastConductivityName + " Elements");
        }
        empty(2);
    }

    MatchSection match = matchSection(d, target);
    if (!match.impedanceLabel.empty()) {
        lines.insert(lines.end(), match.lines.begin(), match.lines.end());
        // The printer writes Z as a number item, its plain form and a blank; a report is
        // shown, never refused, so this does not go through PrintLine::number.
        lines.push_back(printer ? match.impedanceLabel + plainForm(d.lineImpedance) + " "
                                : match.impedanceLabel + bareForm(d.lineImpedance));
    }
    return lines;
}

}  // namespace quelmar
