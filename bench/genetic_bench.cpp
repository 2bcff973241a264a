// Speed of the genetic optimiser: Begin with the default parameters (a world of 151, 50
// survivors) and 10 generations on a 12-element design, with the Classic model and with Fast MoM
// (both the basic and the pattern calculation), on one and on two workers. Wall-clock time, since
// the work is spread over threads.
#include <benchmark/benchmark.h>

#include "design/model_kind.h"
#include "session/session.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"
#include "windows/genetic_window.h"

namespace {

using namespace quelmar;

void runDefaults10Generations(benchmark::State& state, ModelKind model) {
    testing::TestSession t;
    Session& session = t.session;
    session.options.basicCalcModel = choiceOfModel(model);
    session.options.autoCalcModel = choiceOfModel(model);
    const DesignRecord start = testing::yagiDesign(12);
    for (auto _ : state) {
        session.design = start;
        GeneticWindowModel window;
        window.genText = "10";
        window.freqFrom = "144";
        window.freqTo = "148";
        window.threads = static_cast<int>(state.range(0));
        window.seed = 1;
        runGeneticOptimiser(session, window, {});
        if (!t.ui.messages.empty() || session.genetic.lastRun.generationsRun != 10) {
            state.SkipWithError("the run did not complete");
        }
    }
    state.counters["best_fitness"] = session.genetic.bestFitness;
    state.counters["refused"] = static_cast<double>(session.genetic.lastRun.refused);
}

void geneticDefaults10Generations(benchmark::State& state) {
    runDefaults10Generations(state, ModelKind::Classic);
}

void geneticMomDefaults10Generations(benchmark::State& state) {
    runDefaults10Generations(state, ModelKind::Mom);
}

}  // namespace

BENCHMARK(geneticDefaults10Generations)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

BENCHMARK(geneticMomDefaults10Generations)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

BENCHMARK_MAIN();
