// Speed of one Classic calculation, the unit of work of every optimiser.
#include <benchmark/benchmark.h>

#include "classic/classic_solver.h"
#include "design/design_record.h"

namespace {

using quelmar::DesignRecord;
using quelmar::Precision;

// A plain Yagi for 299.7925 MHz (1 m wavelength): reflector, driven element and directors
// getting slowly shorter, about 0.2 m apart, 5 mm elements.
DesignRecord yagi(int count) {
    DesignRecord design;
    design.frequencyMHz = 299.7925f;
    design.elementCount = static_cast<int16_t>(count);
    for (int i = 1; i <= count; ++i) {
        design.elementDiameter[i] = 0.005f;
        if (i == 1) {
            design.elementLength[i] = 0.5f;
            design.elementSpacing[i] = 0;
        } else if (i == 2) {
            design.elementLength[i] = 0.47f;
            design.elementSpacing[i] = 0.2f;
        } else {
            design.elementLength[i] = 0.44f - 0.002f * static_cast<float>(i - 3);
            design.elementSpacing[i] =
                0.2f + 0.2f * static_cast<float>(i - 2) + 0.005f * static_cast<float>((i * 7) % 3);
        }
    }
    return design;
}

void solve(benchmark::State& state, Precision precision) {
    const DesignRecord design = yagi(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto solution = quelmar::solveClassic(design, precision);
        benchmark::DoNotOptimize(solution);
        if (solution.refusal) state.SkipWithError("the design was refused");
    }
}

void singlePrecision(benchmark::State& state) {
    solve(state, Precision::Single);
}
void doublePrecision(benchmark::State& state) {
    solve(state, Precision::Double);
}

}  // namespace

BENCHMARK(singlePrecision)->Arg(2)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(doublePrecision)->Arg(2)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
