// Any bytes given as the solver's printout: no crash; what is believed is finite with a
// resistance above 0, and the engine's output file made of it reads back whole.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/solver_output.h"
#include "nec/engine_output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quelmar;
    if (size < 2) return 0;
    int frequencies = 1 + data[0] % 4;
    int points = 1 + data[1] % 4;
    std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    SolverOutput output = readSolverOutput(text, frequencies, points, 2);
    if (!output.problem.empty()) {
        if (!output.records.empty()) std::abort();
        return 0;
    }
    if (output.records.size() != static_cast<size_t>(frequencies)) std::abort();
    for (const auto& record : output.records) {
        if (!(record.zinReal > 0) || !std::isfinite(record.zinImag)) std::abort();
    }
    EngineOutput back = readEngineOutput(engineOutputText(output.records), frequencies, points);
    bool fitsSingle = true;
    for (const auto& record : output.records) {
        fitsSingle =
            fitsSingle && std::fabs(record.zinReal) < 3e38 && std::fabs(record.zinImag) < 3e38;
    }
    if (fitsSingle && !back.complete) std::abort();
    return 0;
}
