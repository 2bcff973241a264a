// The NEC 2 engine against plain nec2c: a 24-element design at 21 segments per element (504 in
// all), swept over 51 frequencies. lumnec2 splits such a sweep over two nec2c processes, so it
// should take about 0.6 of nec2c's time or less with two free cores, and no longer than nec2c
// when one core is busy. Run by hand: ./build/bench/nec_bench (it needs nec2c and lumnec2).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "design/design_record.h"
#include "design/file_io.h"
#include "nec/child_process.h"
#include "nec/nec_deck.h"

namespace {

using quelmar::ChildProcess;
using quelmar::ChildStart;
using quelmar::DesignRecord;

// A 24-element Yagi for 144 MHz: reflector, driven element and directors getting slowly
// shorter, 6 mm elements.
DesignRecord yagi24() {
    DesignRecord design = quelmar::startUpDesign();
    design.frequencyMHz = 144.3f;
    design.elementCount = 24;
    for (int i = 1; i <= 24; ++i) {
        design.elementDiameter[i] = 0.006f;
        if (i == 1) {
            design.elementLength[i] = 1.02f;
            design.elementSpacing[i] = 0;
        } else if (i == 2) {
            design.elementLength[i] = 0.97f;
            design.elementSpacing[i] = 0.3f;
        } else {
            design.elementLength[i] = 0.92f - 0.004f * static_cast<float>(i - 3);
            design.elementSpacing[i] = 0.3f + 0.42f * static_cast<float>(i - 2);
        }
    }
    return design;
}

// A folder holding the benchmark's deck as sxinfil.nec.
class DeckFolder {
  public:
    DeckFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nec-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        quelmar::NecDeckRequest request;
        request.segments = 21;
        request.frequencySteps = 50;
        request.band = {143.0f, 146.0f};
        std::string deck = quelmar::necDeckText(yagi24(), quelmar::ProgramOptions{}, request);
        if (!quelmar::writeFileAtomically(path_ + "/sxinfil.nec", deck)) path_.clear();
    }
    ~DeckFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Keeps one core busy while it lives.
class BusyCore {
  public:
    explicit BusyCore(bool on) {
        if (on)
            spinner_ = std::thread([this] {
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyCore() {
        stop_ = true;
        if (spinner_.joinable()) spinner_.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::thread spinner_;
};

bool run(const std::string& program, const std::vector<std::string>& arguments,
         const std::string& folder) {
    ChildStart request;
    request.program = program;
    request.arguments = arguments;
    request.workingDirectory = folder;
    request.outputPath = folder + "/run.log";
    request.nullInput = true;
    auto child = ChildProcess::start(request);
    if (!child) return false;
    std::optional<int> status;
    while (!(status = child->wait(std::chrono::seconds(600)))) {
    }
    return *status == 0;
}

void plainNec2c(benchmark::State& state) {
    DeckFolder folder;
    auto nec2c = quelmar::findProgram("nec2c");
    if (!nec2c || folder.path().empty()) {
        state.SkipWithError("nec2c is not installed");
        return;
    }
    BusyCore busy(state.range(0) != 0);
    for (auto _ : state) {
        if (!run(*nec2c, {"-i", "sxinfil.nec", "-o", "direct.out"}, folder.path())) {
            state.SkipWithError("nec2c failed");
            break;
        }
    }
}

void lumnec2(benchmark::State& state) {
    DeckFolder folder;
    std::string engine = quelmar::executableDirectory() + "../bin/lumnec2";
    if (!quelmar::fileExists(engine) || folder.path().empty()) {
        state.SkipWithError("lumnec2 is not built beside the benchmarks");
        return;
    }
    BusyCore busy(state.range(0) != 0);
    for (auto _ : state) {
        if (!run(engine, {}, folder.path())) {
            state.SkipWithError("lumnec2 failed");
            break;
        }
    }
}

// Prints the benchmarks as usual, then lumnec2's time as a fraction of nec2c's.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations > 0 && run.run_type == Run::RT_Iteration) {
                seconds_[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* busy : {"0", "1"}) {
            auto nec2c = secondsOf(std::string("plainNec2c/busy:") + busy + "/");
            auto ours = secondsOf(std::string("lumnec2/busy:") + busy + "/");
            if (!nec2c || !ours) continue;
            std::printf("%s: nec2c %.2f s, lumnec2 %.2f s, ratio %.2f\n",
                        busy[0] == '0' ? "two cores free" : "one core busy", *nec2c, *ours,
                        *ours / *nec2c);
        }
    }

  private:
    std::optional<double> secondsOf(const std::string& prefix) const {
        for (const auto& [name, seconds] : seconds_) {
            if (name.rfind(prefix, 0) == 0) return seconds;
        }
        return std::nullopt;
    }
    std::map<std::string, double> seconds_;
};

}  // namespace

BENCHMARK(plainNec2c)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(lumnec2)->ArgName("busy")->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(
    benchmark::kSecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
