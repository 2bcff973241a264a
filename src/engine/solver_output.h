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

// Reads the solver's output and checks it before it is believed: exactly `frequencies` frequency
// blocks, each with the source's impedance row (on wire sourceTag), an efficiency line and all
// `points` pattern rows; every value finite and within single precision, the resistance above
// 0, the efficiency within 0 to
// 100 percent, and some power radiated (not every gain at the solver's -999.99 floor).
SolverOutput readSolverOutput(std::string_view text, int frequencies, int points, int sourceTag);

}  // namespace quelmar
