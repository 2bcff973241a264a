// Any bytes given as the engine's output file: no crash, and nothing read is infinite or
// undefined.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "nec/engine_output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quelmar;
    std::string text(reinterpret_cast<const char*>(data), size);
    EngineOutput output = readEngineOutput(text, 2, 3);
    if (output.fieldsRead > 2 * 6) std::abort();
    for (const auto& record : output.records) {
        if (!std::isfinite(record.zinReal) || !std::isfinite(record.zinImag) ||
            !std::isfinite(record.efficiencyPercent)) {
            std::abort();
        }
        for (float gain : record.gainsDbi) {
            if (!std::isfinite(gain)) std::abort();
        }
    }
    return 0;
}
