// The one antenna design the program holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quelmar {

constexpr int kMaxElements = 24;
constexpr int kElementSlots = kMaxElements + 1;  // slot 0 belongs to no element

// What the results of a design were calculated from: its elements and frequency as they were
// then. Kept in memory only; the design file does not hold it.
struct ResultsBasis {
    int16_t elementCount = 0;
    std::array<float, kElementSlots> elementLength{};
    std::array<float, kElementSlots> elementSpacing{};
    std::array<float, kElementSlots> elementDiameter{};
    float frequencyMHz = 0;
};

struct DesignRecord {
    int16_t elementCount = 0;
    std::array<float, kElementSlots> elementLength{};    // m, without boom correction
    std::array<float, kElementSlots> elementSpacing{};   // m from the reflector
    std::array<float, kElementSlots> elementDiameter{};  // m
    float frequencyMHz = 299.7925f;
    std::string title = "NONE";
    std::string source = "NONE";
    std::string comments = "NONE";
    std::string lastSaved = "NEVER";
    std::string filePath = "NONE";
    float gainDb = 0;         // 0: no result
    float frontToBackDb = 0;  // 0: no result
    float zinReal = 0;        // 0: no result
    float zinImag = 0;
    float efficiencyPercent = 100;
    std::string lastModelName = "NONE";  // modelName of the model of the results (model_kind.h)
    std::string lastSegments;
    std::string lastConductivityName;
    // The matching network (match_kind.h): the keyword of its kind, empty for none.
    std::string matchType;
    // Its values, as each kind reads them:
    // - matchParam1: the length in m of the rod-match arm (gamma, tee, omega, with or without
    //   capacitor) or of the folded dipole's arm; the hairpin's length.
    // - matchParam2: the centre spacing in m of the arm, folded arm or hairpin wires (the user's;
    //   no calculator writes it).
    // - matchParam3: the diameter in m of the arm, folded arm or hairpin wire.
    // - matchParam4: the series capacitor in pF of the rod matches and the folded dipole (one on
    //   each side for tee and folded), the shunt inductor in uH of the L match, the shunt
    //   capacitor in pF of the C match; 0 pF means no capacitor.
    // - matchParam5: the omega match's shunt capacitor C2 in pF (the user's).
    // The rod matches and the folded dipole also keep their section's impedance
    // (matchSectionZ0) and step-up ratio (matchStepUpRatio), below.
    float matchParam1 = 0;
    float matchParam2 = 0;
    float matchParam3 = 0;
    float matchParam4 = 0;
    float matchParam5 = 0;
    float boomDiameter = 0;  // 0: no boom
    float boomCorrectionFactor = 1;
    float lineImpedance = 0;
    float scaleDiameter = 0;
    float matchSectionZ0 = 0;
    float matchStepUpRatio = 0;
    ResultsBasis resultsBasis;  // the design the results above belong to
};

// The design at start-up.
DesignRecord startUpDesign();

// File > New: the element table, the frequency, the texts and the results start again; the
// efficiency, match parameters, boom, line impedance and the last match section stay.
void resetToNewDesign(DesignRecord& design);

// Clears the four results and the three texts that name the model that produced them; the
// results written next belong to the design as it stands (every calculation starts here).
void clearResults(DesignRecord& design);

// The results belong to the design as it stands now (a design read with its results).
void markResultsCurrent(DesignRecord& design);

// True when the elements or the frequency changed since the results were calculated, so that
// the results shown no longer belong to the design.
bool resultsOutOfDate(const DesignRecord& design);

// The length shown to the user: the stored length plus the boom correction.
float shownLength(const DesignRecord& design, int element);

}  // namespace quelmar
