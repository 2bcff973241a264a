// What one NEC 2 run costs the program beside nec2c's own work: a 5-element design at 21
// segments per element, with the deck of a basic run (forward and backward only) and the deck of
// a pattern run (241 points of the E plane).
//   nec2cAlone      nec2c started on the deck, as a shell would start it
//   oneShotRun      the program's run of that deck (runEngineOnDeck: a private folder, the deck
//                   and its copy among the program's files, lumnec2, which checks the deck and
//                   runs nec2c, and the output read back)
//   geneticVariant  one variant of the genetic optimiser with NEC 2 for both calculations, its
//                   band's three frequencies all the design's own: three basic and three pattern
//                   runs from a worker (no copy of the deck)
// At the end each path is set against nec2c alone on the same decks, by the time on the clock
// and by the processor time of all the processes of a run; with repetitions, the least of each.
// The clock moves with the load of the machine: compare the ratios, on a quiet machine.
// Run by hand: ./build/bench/engine_path_bench --benchmark_repetitions=5 (it needs nec2c and
// lumnec2).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "commands/engine_runs.h"
#include "commands/genetic_optimiser.h"
#include "nec/engine_run.h"
#include "nec/nec_deck.h"
#include "platform/child_process.h"
#include "platform/engine_folder.h"
#include "platform/file_io.h"
#include "session/session.h"
#include "support/sample_designs.h"
#include "support/scripted_ui.h"

namespace {

using namespace quelmar;

constexpr int kPatternPoints = 241;

NecDeckRequest deckRequest(bool pattern) {
    NecDeckRequest request;
    request.segments = 21;
    request.patternPoints = static_cast<int16_t>(pattern ? kPatternPoints : 2);
    request.plane = "E";
    return request;
}

std::string engineDirectory() {
    return executableDirectory() + "../bin/";
}

// The processor time of this process and of its children that have ended, in seconds.
double processorSeconds() {
    double seconds = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        for (const timeval& t : {usage.ru_utime, usage.ru_stime})
            seconds += static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    }
    return seconds;
}

// Counts the processor time of all the processes of the benchmark's runs, per run, in ms.
class ProcessorTime {
  public:
    explicit ProcessorTime(benchmark::State& state) : state_(state) {}
    ~ProcessorTime() {
        if (state_.iterations() == 0) return;
        state_.counters["cpu_ms"] =
            (processorSeconds() - start_) * 1e3 / static_cast<double>(state_.iterations());
    }
    ProcessorTime(const ProcessorTime&) = delete;
    ProcessorTime& operator=(const ProcessorTime&) = delete;

  private:
    benchmark::State& state_;
    double start_ = processorSeconds();
};

void nec2cAlone(benchmark::State& state) {
    auto nec2c = findProgram("nec2c");
    auto folder = EngineFolder::make("nec-bench");
    if (!nec2c || !folder) {
        state.SkipWithError("nec2c is not installed, or no folder can be made");
        return;
    }
    const std::string deck =
        necDeckText(testing::yagiDesign(5), ProgramOptions{}, deckRequest(state.range(0) != 0));
    if (!writeFileAtomically(folder->file("deck.nec"), deck)) {
        state.SkipWithError("the deck cannot be written");
        return;
    }
    ProcessorTime processor(state);
    for (auto _ : state) {
        ChildStart request;
        request.program = *nec2c;
        request.arguments = {"-i", "deck.nec", "-o", "deck.out"};
        request.workingDirectory = folder->path();
        request.outputPath = folder->file("deck.log");
        request.nullInput = true;
        auto child = ChildProcess::start(request);
        if (!child || child->wait(std::chrono::seconds(60)) != 0) {
            state.SkipWithError("nec2c failed");
            break;
        }
    }
}

void oneShotRun(benchmark::State& state) {
    testing::TestSession t;
    t.session.appDir = engineDirectory();
    t.session.design = testing::yagiDesign(5);
    if (!fileExists(t.session.appDir + std::string(kEngineProgram))) {
        state.SkipWithError("lumnec2 is not built beside the benchmarks");
        return;
    }
    const NecDeckRequest request = deckRequest(state.range(0) != 0);
    ProcessorTime processor(state);
    for (auto _ : state) {
        auto text = runEngineOnDeck(t.session, request, DeckFailureReport::CheckDataFile);
        if (!text || text->empty()) {
            state.SkipWithError("the engine run failed");
            break;
        }
    }
}

void geneticVariant(benchmark::State& state) {
    const std::string appDir = engineDirectory();
    if (!fileExists(appDir + std::string(kEngineProgram))) {
        state.SkipWithError("lumnec2 is not built beside the benchmarks");
        return;
    }
    const DesignRecord design = testing::yagiDesign(5);
    ProgramOptions options;
    options.basicCalcModel = 1;
    options.autoCalcModel = 1;
    options.necSegments = 21;
    const WorkerEngine engine{appDir, {}};
    MomWorkspace unused;
    ProcessorTime processor(state);
    for (auto _ : state) {
        auto scores = scoreVariant(design, options, scoringRulesOf(GeneticParameters{}),
                                   design.frequencyMHz, design.frequencyMHz, engine, unused);
        if (!scores.scores) {
            state.SkipWithError("the variant was refused");
            break;
        }
    }
}

// A path of the program and what nec2c alone costs on its decks.
struct Comparison {
    const char* title;
    const char* path;
    int basicRuns;    // of nec2c alone on the basic deck
    int patternRuns;  // and on the pattern deck
};

constexpr Comparison kComparisons[] = {
    {"basic deck", "oneShotRun/pattern:0", 1, 0},
    {"pattern deck", "oneShotRun/pattern:1", 0, 1},
    {"variant", "geneticVariant", 3, 3},
};

// Prints the benchmarks as usual, then each path against nec2c alone on the same decks.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations == 0 || run.run_type != Run::RT_Iteration) continue;
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            keepLeast(clockMs_, name,
                      run.real_accumulated_time * 1e3 / static_cast<double>(run.iterations));
            auto cpu = run.counters.find("cpu_ms");
            if (cpu != run.counters.end()) keepLeast(cpuMs_, name, cpu->second.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Comparison& c : kComparisons) {
            auto clock = figures(clockMs_, c);
            auto cpu = figures(cpuMs_, c);
            if (!clock || !cpu) continue;
            std::printf(
                "%-13s clock %6.1f ms, nec2c alone %6.1f ms, ratio %.2f; processor %6.1f "
                "ms, nec2c alone %6.1f ms, ratio %.2f\n",
                c.title, clock->first, clock->second, clock->first / clock->second, cpu->first,
                cpu->second, cpu->first / cpu->second);
        }
    }

  private:
    static void keepLeast(std::map<std::string, double>& figures, const std::string& name,
                          double value) {
        auto [entry, added] = figures.emplace(name, value);
        if (!added && value < entry->second) entry->second = value;
    }
    static std::optional<double> find(const std::map<std::string, double>& figures,
                                      const std::string& prefix) {
        for (const auto& [name, value] : figures) {
            if (name.rfind(prefix, 0) == 0) return value;
        }
        return std::nullopt;
    }
    // The path's figure and nec2c's on the same decks.
    static std::optional<std::pair<double, double>> figures(
        const std::map<std::string, double>& figures, const Comparison& c) {
        auto ours = find(figures, c.path);
        auto basic = find(figures, "nec2cAlone/pattern:0");
        auto pattern = find(figures, "nec2cAlone/pattern:1");
        if (!ours || !basic || !pattern) return std::nullopt;
        return std::pair{*ours, c.basicRuns * *basic + c.patternRuns * *pattern};
    }

    std::map<std::string, double> clockMs_;
    std::map<std::string, double> cpuMs_;
};

}  // namespace

BENCHMARK(nec2cAlone)
    ->ArgName("pattern")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(oneShotRun)
    ->ArgName("pattern")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(geneticVariant)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
