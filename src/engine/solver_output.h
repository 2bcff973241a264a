// Reading the solver's (nec2c's) printed output, and writing the engine's own output file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelmar {

struct SolverRecord {
    double resistance = 0;  // ohms, at the source segment
    double reactance = 0;
    double efficiencyPercent = 0;
    std::vector<double> gainsDbi;  // total power gain of every pattern point, in the card's order
};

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

// The engine's output file: one line per frequency with R, X, the efficiency and the gains,
// separated by commas, in the bare number form (CR LF line ends).
std::string engineOutputText(const std::vector<SolverRecord>& records);

}  // namespace quelmar
