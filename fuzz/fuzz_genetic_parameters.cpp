// Any bytes given to the genetic parameter reader: no crash, and parameters the optimiser can
// work with (sizes from 1 to 300, survivors no more than the world, a mutation range from 0 to
// 100, weights that do not sum to 0, a finite return loss cap).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "optimise/genetic_parameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quelmar;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const GeneticParameters p = parseGeneticParameters(text).parameters;
    const int weights =
        p.rlWeight + p.gainWeight + p.slrWeight + p.maxSlWeight + p.fbWeight + p.nslWeight;
    const bool sound = p.worldSize >= 1 && p.worldSize <= kMaxWorldSize && p.breedSize >= 1 &&
                       p.breedSize <= p.worldSize && p.mutVar >= 0 &&
                       p.mutVar <= kMaxMutationPercent && weights != 0 && std::isfinite(p.rlLimit);
    if (!sound) std::abort();
    return 0;
}
