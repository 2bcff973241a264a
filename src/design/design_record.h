// The one antenna design the program holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quelmar {

constexpr int kMaxElements = 24;
constexpr int kElementSlots = kMaxElements + 1;  // slot 0 belongs to no element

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
    std::string lastModelName = "NONE";
    std::string lastSegments;
    std::string lastConductivityName;
    std::string matchType;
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
};

// The design at start-up.
DesignRecord startUpDesign();

// File > New: the element table, the frequency, the texts and the results start again; the
// efficiency, match parameters, boom, line impedance and the last match section stay.
void resetToNewDesign(DesignRecord& design);

// Clears the four results and the three texts that name the model that produced them.
void clearResults(DesignRecord& design);

// The length shown to the user: the stored length plus the boom correction.
float shownLength(const DesignRecord& design, int element);

}  // namespace quelmar
