// Reading the engine's output file "sxoutfil.txt": for each frequency of the deck, in increasing
// frequency, the input resistance and reactance (ohms), the radiation efficiency (percent) and
// one power gain in dBi per pattern point, as input fields separated by commas or line ends.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "design/physical_constants.h"

namespace quelmar {

// The engine's forward gain (dBi) as the program shows it: in dBd unless gainInDbi is 1.
inline float shownGain(float forwardGainDbi, int16_t gainInDbi) {
    return gainInDbi == 0 ? forwardGainDbi - kDipoleGainDbi : forwardGainDbi;
}

struct EngineRecord {
    float zinReal = 0;
    float zinImag = 0;
    float efficiencyPercent = 0;
    std::vector<float> gainsDbi;  // in the order of the pattern card's points
};

struct EngineOutput {
    std::vector<EngineRecord> records;  // the last one may be partly read
    int fieldsRead = 0;                 // fields read in all, in the order of the file
    bool complete = false;              // every field asked for was read
};

// Reads the records of `frequencies` frequencies with `points` gains each. Stops at the first
// field that is missing, is not a number, or does not fit a single-precision value (so nothing
// infinite or undefined is ever read).
EngineOutput readEngineOutput(std::string_view text, int frequencies, int points);

}  // namespace quelmar
