// Speed of the genetic optimiser: Begin with the default parameters (a world of 151, 50
// survivors) and 10 generations on a 12-element design with the Classic model, on one and on
// two workers. Wall-clock time, since the work is spread over threads.
#include <benchmark/benchmark.h>

#include "optimise/genetic_window.h"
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

// Nobody answers; a sound run never asks.
class SilentUi : public UserInterface {
  public:
    MessageAnswer messageBox(const std::string&, MessageButtons, const std::string&) override {
        ++messages;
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
    int messages = 0;
};

void geneticDefaults10Generations(benchmark::State& state) {
    SilentUi ui;
    Session session(ui);
    const DesignRecord start = yagi(12);
    for (auto _ : state) {
        session.design = start;
        GeneticWindow window;
        window.genText = "10";
        window.freqFrom = "144";
        window.freqTo = "148";
        window.threads = static_cast<int>(state.range(0));
        window.seed = 1;
        runGeneticOptimiser(session, window, {});
        if (ui.messages != 0 || session.genetic.lastRun.generationsRun != 10) {
            state.SkipWithError("the run did not complete");
        }
    }
    state.counters["best_fitness"] = session.genetic.bestFitness;
}

}  // namespace

BENCHMARK(geneticDefaults10Generations)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

BENCHMARK_MAIN();
