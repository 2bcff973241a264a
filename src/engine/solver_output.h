// Reading the solver's (nec2c's) printed output into the records of the engine's output file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nec/engine_output.h"

namespace quelmar {

struct SolverOutput {
    std::vector<SolverRecord> records;  // one per frequency, in the solver's order
    std::string problem;                // why the output cannot be believed; empty when it can
};

// What a deck asks the solver for, and so what its printout must hold for each frequency.
struct SolverRequest {
    int frequencies = 1;
    int points = 2;               // pattern points of all RP cards together
    int patternTables = 1;        // RP cards (more than one only for a single frequency)
    std::vector<int> sourceTags;  // the wire of each source, in the order of the EX cards
    bool averageGain = false;     // an RP card asks for the average power gain
};

// Reads the solver's output and checks it before it is believed: exactly the request's frequency
// blocks, each with the impedance row of every source (in the order of the EX cards, each on its
// wire), an efficiency line, every pattern table with all its points and, when asked for, the
// average power gain; every value finite and within single precision, each resistance above 0,
// the efficiency within 0 to 100 percent, the average gain above 0, and some power radiated (not
// every gain at the solver's -999.99 floor).
SolverOutput readSolverOutput(std::string_view text, const SolverRequest& request);

// The same for a deck of one source on wire sourceTag and one RP card without the average gain.
SolverOutput readSolverOutput(std::string_view text, int frequencies, int points, int sourceTag);

}  // namespace quelmar
