// Speed of the Classic pattern (both planes) and of a Classic sweep of 51 frequencies, the work
// the pattern optimisers and the sweep commands repeat.
#include <benchmark/benchmark.h>

#include "analysis/classic_pattern.h"
#include "analysis/sweep_calculation.h"
#include "classic/classic_solver.h"
#include "session.h"

namespace {

using namespace quelmar;

// A 144 MHz Yagi: reflector 1.04 m, driven element 0.99 m, directors from 0.95 m getting 5 mm
// shorter each, 0.2 m apart, 6 mm elements.
DesignRecord yagi(int count) {
    DesignRecord design = startUpDesign();
    design.frequencyMHz = 144;
    design.elementCount = static_cast<int16_t>(count);
    for (int i = 1; i <= count; ++i) {
        design.elementSpacing[i] = 0.2f * static_cast<float>(i - 1);
        design.elementLength[i] = i == 1 ? 1.04f : i == 2 ? 0.99f : 0.95f - 0.005f * (i - 3);
        design.elementDiameter[i] = 0.006f;
    }
    return design;
}

// The pattern of both planes from the currents of a solved design.
void classicPatternBothPlanes(benchmark::State& state) {
    const DesignRecord design = yagi(static_cast<int>(state.range(0)));
    const ClassicSolution solution = solveClassic(design, Precision::Single);
    if (solution.refusal) state.SkipWithError("the design was refused");
    for (auto _ : state) {
        auto pattern = classicPatternOf(design, solution);
        benchmark::DoNotOptimize(pattern);
    }
}

// Nobody answers; the sweep never asks.
class SilentUi : public UserInterface {
  public:
    MessageAnswer messageBox(const std::string&, MessageButtons, const std::string&) override {
        return MessageAnswer::Ok;
    }
    std::optional<std::string> inputPrompt(const std::string&, const std::string&,
                                           const std::string&) override {
        return std::nullopt;
    }
    std::string fileDialog(const FileDialogRequest&) override { return ""; }
    void refreshDisplay() override {}
    void setBusy(bool) override {}
    void yieldToEvents() override {}
    void showEngineWait(bool) override {}
    bool engineGiveUpRequested() override { return false; }
    void setClipboardText(const std::string&) override {}
    void printLines(const std::vector<std::string>&, int) override {}
};

// The whole sweep command over 144 to 148 MHz: 51 solutions and one at the design frequency.
void classicSweep51Points(benchmark::State& state) {
    SilentUi ui;
    Session session(ui);
    session.design = yagi(static_cast<int>(state.range(0)));
    session.sweep.sweepFromMHz = 144;
    session.sweep.sweepToMHz = 148;
    for (auto _ : state) {
        if (!classicSweep(session, false)) state.SkipWithError("the design was refused");
        benchmark::DoNotOptimize(session.sweep);
    }
}

}  // namespace

BENCHMARK(classicPatternBothPlanes)->Arg(3)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(classicSweep51Points)->Arg(3)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
