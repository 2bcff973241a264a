// The user's settings and the options file "quelmar.opt" among the program's own files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "design/physical_constants.h"

namespace quelmar {

struct ProgramOptions {
    int16_t boomCorrectionMethod = 0;  // 0 NBS, 1 GE3SEK/DL6WU
    int16_t scalingMethod = 0;         // 0 Lawson, 1 DL6WU
    int16_t classicPrecision = 0;      // 0 single, 1 double
    bool autoExtendedKernel = true;
    bool necTerminatePrompt = true;
    int16_t necSegments = 21;
    double conductivity = 0;  // S/m, 0 lossless
    std::string conductivityName = "Lossless";
    // The models (model_kind.h): 0 Classic, 1 NEC 2, 3 Fast MoM; the plots also 2 Classic and
    // NEC 2, 4 Fast MoM and NEC 2.
    int16_t basicCalcModel = 0;
    int16_t patternCalcModel = 0;
    int16_t sweepCalcModel = 0;
    int16_t autoCalcModel = 0;
    int16_t graphStyle = 0;  // 0 polar log, 1 polar linear, 2 linear-linear
    bool showMinus3dBLine = true;
    int16_t patternPlanes = 0;  // 0 E, 1 H, 2 both
    int16_t gainInDbi = 0;      // 0 dBd, 1 dBi
    int16_t sidelobeFloorDb = 60;

    bool operator==(const ProgramOptions&) const = default;
};

// A gain computed in the unit fromDbi names (0 dBd, 1 dBi) given in the unit toDbi names.
float gainInUnit(float gain, int16_t fromDbi, int16_t toDbi);

inline constexpr std::string_view kOptionsFileName = "quelmar.opt";
inline constexpr std::string_view kOptionsHeader = "NEW OPTIONS";
// An options file is a few hundred bytes; a larger file than this is not read at all.
inline constexpr std::uintmax_t kMaxOptionsFileBytes = 1 << 20;

// The text of an options file.
std::string optionsFileText(const ProgramOptions& options);

// Reads the text of an options file. A field that is missing, not a number, or outside the
// values it can take keeps its default; the rest is read as written.
ProgramOptions parseOptionsFile(std::string_view text);

// True when the text starts with the header of the current options layout.
bool hasCurrentOptionsHeader(std::string_view text);

// At start-up: deletes an options file of an older layout (first field not "NEW OPTIONS").
void discardOldOptions(const std::string& dir);
// Reads dir + "quelmar.opt", or gives the defaults when there is none (or it is larger than
// kMaxOptionsFileBytes).
ProgramOptions readOptions(const std::string& dir);
// Writes dir + "quelmar.opt" whole; false when it could not be written.
bool writeOptionsFile(const std::string& dir, const ProgramOptions& options);

struct ConductivityEntry {
    std::string_view text;
    double conductivity;  // S/m
};

inline constexpr std::array<ConductivityEntry, 6> kConductivityEntries = {{
    {"Lossless", 0},
    {"Copper (5.8E7)", 5.8E7},
    {"Aluminium (3.82E7)", 3.82E7},
    {"Brass (1.5E7)", 1.5E7},
    {"Iron (1.03E7)", 1.03E7},
    {"Stainless Steel (0.11E7)", 1.1E6},
}};

// The entry whose first two characters a text begins with; nothing for any other text.
std::optional<size_t> conductivityEntryIndex(std::string_view text);

// The conductivity of a list entry, found by the entry's first two characters; 0 for any other
// text.
double conductivityOfEntry(std::string_view text);

}  // namespace quelmar
