// Speed of the Classic pattern (both planes) and of a Classic sweep of 51 frequencies, the work
// the pattern optimisers and the sweep commands repeat.
#include <benchmark/benchmark.h>

#include "analysis/classic_pattern.h"
#include "classic/classic_solver.h"
#include "commands/sweep_calculation.h"
#include "session/session.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"

namespace {

using namespace quelmar;

// The pattern of both planes from the currents of a solved design.
void classicPatternBothPlanes(benchmark::State& state) {
    const DesignRecord design = testing::yagiDesign(static_cast<int>(state.range(0)));
    const ClassicSolution solution = solveClassic(design, Precision::Single);
    if (solution.refusal) state.SkipWithError("the design was refused");
    for (auto _ : state) {
        auto pattern = classicPatternOf(design, solution);
        benchmark::DoNotOptimize(pattern);
    }
}

// The whole sweep command over 144 to 148 MHz: 51 solutions and one at the design frequency.
void classicSweep51Points(benchmark::State& state) {
    testing::TestSession t;
    Session& session = t.session;
    session.design = testing::yagiDesign(static_cast<int>(state.range(0)));
    session.sweep.sweepFromMHz = 144;
    session.sweep.sweepToMHz = 148;
    for (auto _ : state) {
        if (!sweepWith(session, ModelKind::Classic, false))
            state.SkipWithError("the design was refused");
        benchmark::DoNotOptimize(session.sweep);
    }
}

}  // namespace

BENCHMARK(classicPatternBothPlanes)->Arg(3)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(classicSweep51Points)->Arg(3)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
