// Speed of a whole single-goal optimisation: the gain of a 12-element design by the length or the
// spacing of one element, from the first evaluation to the design's final calculation, with the
// Classic model, Fast MoM, or the NEC 2 engine (lumnec2 beside the benchmarks' folder).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "commands/single_goal.h"
#include "design/model_kind.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"

namespace {

using namespace quelmar;

// Where lumnec2 is built: build/bin/, beside build/bench/.
std::string engineDirectory() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/../bin/";
}

// Arguments: the element, 0 for its length or 1 for its spacing, and the options' model choice
// (0 Classic, 1 NEC 2, 3 Fast MoM).
void gainOptimisation12Elements(benchmark::State& state) {
    OptimiseRequest request;
    request.goal = OptimiseGoal::Gain;
    request.element = static_cast<int>(state.range(0));
    request.vary = state.range(1) == 0 ? VaryWhat::Length : VaryWhat::Spacing;
    int evaluations = 0;
    for (auto _ : state) {
        testing::TestSession t;
        t.session.appDir = engineDirectory();
        t.session.options.basicCalcModel = static_cast<int16_t>(state.range(2));
        t.session.design = testing::yagiDesign(12);
        const LineSearchResult result = runSingleGoalSearch(t.session, request);
        if (result.status != LineSearchResult::Status::Done) state.SkipWithError("not done");
        evaluations = result.evaluations;
        benchmark::DoNotOptimize(t.session.design);
    }
    state.SetLabel(modelName(modelOfChoice(static_cast<int16_t>(state.range(2)))));
    state.counters["evaluations"] = evaluations;
    state.counters["per_evaluation"] = benchmark::Counter(
        evaluations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(gainOptimisation12Elements)
    ->Args({3, 0, 0})
    ->Args({7, 0, 0})
    ->Args({7, 1, 0})
    ->Args({3, 0, 3})
    ->Args({3, 0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
