#include "commands/genetic_optimiser.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>
#include <vector>

#include "analysis/classic_pattern.h"
#include "analysis/lobe_analysis.h"
#include "analysis/pattern_levels.h"
#include "classic/classic_solver.h"
#include "classic/element_corrections.h"
#include "commands/design_commands.h"
#include "commands/pattern_calculation.h"
#include "commands/plot_files.h"
#include "design/design_checks.h"
#include "design/messages.h"
#include "design/number_forms.h"
#include "design/text_records.h"
#include "nec/engine_output.h"
#include "nec/engine_run.h"
#include "nec/nec_deck.h"
#include "platform/engine_folder.h"
#include "platform/file_io.h"
#include "platform/program_folders.h"
#include "session/session.h"

namespace quelmar {

namespace {

// Why a variant has no scores, where no other message says it.
constexpr const char* kNoReturnLoss =
    "The return loss against 50 ohms has no value for an input impedance of -50 ohms.";
constexpr const char* kNoNecBeam =
    "The NEC 2 pattern never falls 3 dB below its forward gain, so it has no beam.";

// One uniform draw in [0, 1): the generator's top 24 bits, exactly representable in single
// precision, so that the result never rounds up to 1.
float randomDraw(GeneticState& state) {
    return static_cast<float>(state.generator() >> 8) * 0x1p-24f;
}

void writeGenes(DesignRecord& design, const Genes& genes) {
    for (int i = 1; i <= design.elementCount; ++i) {
        design.elementLength[i] = genes[i];
        design.elementSpacing[i] = genes[kPositionGenes + i];
    }
}

// One engine run of a deck in a private folder of its own, for a worker: no Session, no
// message. The record of the one frequency, or nothing on any failure, with refusal set to the
// message the program's own engine run gives for it.
std::optional<EngineRecord> runWorkerEngine(const DesignRecord& design,
                                            const ProgramOptions& options,
                                            const NecDeckRequest& request, int points,
                                            const WorkerEngine& engine, std::string& refusal) {
    auto folder = EngineFolder::make(kEngineFolderPrefix);
    if (!folder) {
        refusal = noEngineFolderMessage();
        return std::nullopt;
    }
    const std::string deckPath = folder->file(kNecInputFile);
    if (!writeFileAtomically(deckPath, necDeckText(design, options, request),
                             WriteSync::Unsynced)) {
        refusal = cannotWriteFileMessage(deckPath);
        return std::nullopt;
    }
    const auto code = runEngineInFolder(
        engine.appDir, *folder, [&engine] { return !(engine.stop && engine.stop->load()); });
    if (!code || *code != 0) {
        refusal = code ? necReturnedErrorMessage(*code) : std::string(kProcessCreateFailed);
        return std::nullopt;
    }
    auto text = readWholeFile(folder->file(kNecOutputFile));
    if (!text || text->empty()) {
        refusal = kUnspecifiedNecError;
        return std::nullopt;
    }
    EngineOutput output = readEngineOutput(*text, 1, points);
    if (!output.complete) {
        refusal = kNecDataProblem;
        return std::nullopt;
    }
    return std::move(output.records.front());
}

// The figures of one frequency that go into the scores.
struct FrequencyFigures {
    float returnLoss = 0;
    float gain = 0;
    float frontToBack = 0;
    LobeFigures lobes;
};

// The figures at the variant's frequency, or nothing with refusal set to the reason.
std::optional<FrequencyFigures> figuresAt(const DesignRecord& variant,
                                          const ProgramOptions& options,
                                          const GeneticParameters& parameters,
                                          const WorkerEngine& engine, std::string& refusal) {
    auto refuse = [&refusal](std::string reason) {
        refusal = std::move(reason);
        return std::nullopt;
    };
    const Precision precision = classicPrecisionOf(options.classicPrecision);
    // The basic calculation sees element 2 as wide as its match makes it.
    DesignRecord basic = variant;
    basic.elementDiameter[2] = matchEquivalentDiameter(variant);
    const bool sameDesign = basic.elementDiameter[2] == variant.elementDiameter[2];

    std::optional<ClassicSolution> classic;
    float zinReal = 0;
    float zinImag = 0;
    if (options.basicCalcModel == 1) {
        if (auto fault = designInputFault(basic)) return refuse(*fault);
        NecDeckRequest request;
        request.segments = options.necSegments;
        request.patternPoints = 2;
        request.plane = basicRunPlane(options);
        auto record = runWorkerEngine(basic, options, request, 2, engine, refusal);
        if (!record) return std::nullopt;
        zinReal = record->zinReal;
        zinImag = record->zinImag;
    } else {
        classic = solveClassic(basic, precision);
        if (classic->refusal) return refuse(*classic->refusal);
        zinReal = classic->zinReal;
        zinImag = classic->zinImag;
    }
    FrequencyFigures figures;
    const auto returnLoss = returnLossDb(zinReal, zinImag, parameters.rlLimit);
    if (!returnLoss) return refuse(kNoReturnLoss);
    figures.returnLoss = *returnLoss;

    // The pattern is calculated for the design as it stands, element 2 included.
    PatternArray ePlane{};
    if (options.autoCalcModel == 0) {
        if (!classic || !sameDesign) classic = solveClassic(variant, precision);
        if (classic->refusal) return refuse(*classic->refusal);
        auto pattern = classicPatternOf(variant, *classic);
        if (!pattern) return refuse(kNoClassicPattern);
        ePlane = pattern->e;
        figures.gain = classicGainDb(*classic, options.gainInDbi);
        figures.frontToBack = classic->frontToBackDb;
    } else {
        if (auto fault = designInputFault(variant)) return refuse(*fault);
        NecDeckRequest request;
        request.segments = options.necSegments;
        request.patternPoints = kPatternDirections;
        request.plane = "E";
        auto record =
            runWorkerEngine(variant, options, request, kPatternDirections, engine, refusal);
        if (!record) return std::nullopt;
        // A pattern that never falls 3 dB is no pattern to the NEC 2 pattern calculation.
        if (necPatternFromRecord(*record, ePlane) == 0) return refuse(kNoNecBeam);
        // The engine's forward gain in dBi, as the NEC 2 pattern leaves it.
        figures.gain = record->gainsDbi[0];
        figures.frontToBack = record->gainsDbi[0] - record->gainsDbi[kPatternDirections - 1];
    }
    figures.lobes = analyseLobes(ePlane, options.sidelobeFloorDb);
    return figures;
}

float fitnessOf(const Scores& s, const GeneticParameters& p) {
    const auto sidelobes = static_cast<int>(roundHalfEven(s[kSidelobeCount]));
    float sum = p.maxSlWeight * s[kStrongestSidelobe];
    sum += p.rlWeight * s[kReturnLoss];
    sum += p.gainWeight * s[kGainScore];
    sum += p.slrWeight * s[kAverageSidelobe];
    sum += static_cast<float>(p.nslWeight * sidelobes);
    sum += p.fbWeight * s[kFrontToBackScore];
    const int weights =
        p.slrWeight + p.fbWeight + p.nslWeight + p.gainWeight + p.maxSlWeight + p.rlWeight;
    return sum / static_cast<float>(weights);
}

// Keeps other commands from starting while the workers score (the flag the NEC 2 engine runs
// also set); the flag is as it was afterwards.
class OtherCommandsHeld {
  public:
    explicit OtherCommandsHeld(bool& engineRunning) : flag_(engineRunning), saved_(engineRunning) {
        flag_ = true;
    }
    ~OtherCommandsHeld() { flag_ = saved_; }
    OtherCommandsHeld(const OtherCommandsHeld&) = delete;
    OtherCommandsHeld& operator=(const OtherCommandsHeld&) = delete;

  private:
    bool& flag_;
    bool saved_;
};

Scores refusedScores() {
    Scores scores{};
    scores[kFitness] = kRefusedFitness;
    return scores;
}

}  // namespace

void seedGenerator(GeneticState& state, uint32_t seed) {
    state.generator.seed(seed);
}

uint32_t clockSeed() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(ticks ^ (ticks >> 32));
}

float mutateValue(GeneticState& state, float x) {
    const float c = x * static_cast<float>(state.parameters.mutVar) / 100.0f;
    return c * 2.0f * randomDraw(state) + x - c;
}

bool coinFlip(GeneticState& state) {
    return randomDraw(state) < 0.5f;
}

int randomParent(GeneticState& state) {
    const int breedSize = state.parameters.breedSize;
    const auto parent = static_cast<int>(static_cast<double>(randomDraw(state)) * breedSize);
    return std::clamp(parent, 0, breedSize - 1);
}

void seedPopulation(GeneticState& state, const DesignRecord& design) {
    const int n = design.elementCount;
    state.elementCount = design.elementCount;
    state.evaluated = false;
    state.geneticScores = {};
    Genes& first = state.geneticPopulation[0];
    first = {};
    for (int i = 1; i <= n; ++i) {
        first[i] = design.elementLength[i];
        first[kPositionGenes + i] = design.elementSpacing[i];
    }
    for (int p = 1; p <= state.parameters.worldSize; ++p) {
        Genes& genes = state.geneticPopulation[p];
        genes = {};
        for (int i = 1; i <= n; ++i) {
            genes[i] = mutateValue(state, design.elementLength[i]);
            genes[kPositionGenes + i] =
                i == 1 ? 0.0f : mutateValue(state, design.elementSpacing[i]);
        }
    }
}

void breedGeneration(GeneticState& state) {
    const GeneticParameters& p = state.parameters;
    int counter = 0;
    // Each gene handed down counts; after MUTLEVEL of them the next one is mutated.
    auto handDown = [&](float gene) {
        if (++counter > p.mutLevel) {
            counter = 0;
            gene = mutateValue(state, gene);
        }
        return gene;
    };
    for (int c = p.breedSize; c <= p.worldSize; ++c) {
        const Genes& a = state.geneticPopulation[randomParent(state)];
        const Genes& b = state.geneticPopulation[randomParent(state)];
        Genes& child = state.geneticPopulation[c];
        for (int j = 1; j <= state.elementCount; ++j) {
            child[j] = handDown(coinFlip(state) ? a[j] : b[j]);
            const int position = kPositionGenes + j;
            child[position] = handDown(coinFlip(state) ? a[position] : b[position]);
        }
    }
}

void sortPopulation(GeneticState& state) {
    const int count = state.parameters.worldSize + 1;
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&state](int a, int b) {
        return state.geneticScores[a][kFitness] > state.geneticScores[b][kFitness];
    });
    std::vector<Genes> genes(static_cast<size_t>(count));
    std::vector<Scores> scores(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        genes[k] = state.geneticPopulation[order[k]];
        scores[k] = state.geneticScores[order[k]];
    }
    std::copy(genes.begin(), genes.end(), state.geneticPopulation.begin());
    std::copy(scores.begin(), scores.end(), state.geneticScores.begin());
}

std::optional<float> returnLossDb(float zinReal, float zinImag, float rlLimit) {
    const double r = zinReal;
    const double x = zinImag;
    const auto g = static_cast<float>(
        std::sqrt(((r - 50) * (r - 50) + x * x) / ((r + 50) * (r + 50) + x * x)));
    if (!std::isfinite(g)) return std::nullopt;
    if (g == 0) return rlLimit;
    const float returnLoss = -20.0f * log10Single(g);
    return returnLoss > rlLimit ? rlLimit : returnLoss;
}

VariantScores scoreVariant(DesignRecord variant, const ProgramOptions& options,
                           const GeneticParameters& parameters, float fTo, float fFrom,
                           const WorkerEngine& engine) {
    Scores scores{};
    for (const float f : {fFrom, fTo, (fTo + fFrom) / 2.0f}) {
        variant.frequencyMHz = f;
        VariantScores refused;
        const auto figures = figuresAt(variant, options, parameters, engine, refused.refusal);
        if (!figures) return refused;
        scores[kReturnLoss] += figures->returnLoss;
        scores[kGainScore] += figures->gain;
        scores[kAverageSidelobe] += figures->lobes.average;
        scores[kFrontToBackScore] += figures->frontToBack;
        scores[kStrongestSidelobe] += figures->lobes.strongest;
        scores[kSidelobeCount] += figures->lobes.count;
    }
    for (int i = 1; i < kScoreCount; ++i)
        scores[i] /= 3.0f;
    scores[kFitness] = fitnessOf(scores, parameters);
    return VariantScores{scores, ""};
}

bool scoringUsesEngine(const ProgramOptions& options) {
    return options.basicCalcModel == 1 || options.autoCalcModel != 0;
}

int workerCount(int requested) {
    if (requested > 0) return requested;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

EvaluationResult evaluatePopulation(Session& session, float fTo, float fFrom, bool initial,
                                    const EvaluationControl& control) {
    GeneticState& state = session.genetic;
    const int first = initial ? 0 : state.parameters.breedSize;
    const int count = state.parameters.worldSize - first + 1;
    EvaluationResult result;
    const OtherCommandsHeld held(session.engineRunning);
    if (count <= 0) {
        result.complete = true;
        return result;
    }
    result.threads = std::min(workerCount(control.threads), count);

    // Everything the workers read is copied first; the only thing they write is their own
    // entries of outcomes, which nobody reads until they have all been joined.
    DesignRecord base = session.design;
    base.elementCount = state.elementCount;
    const ProgramOptions options = session.options;
    const GeneticParameters parameters = state.parameters;
    const std::vector<Genes> genes(state.geneticPopulation.begin() + first,
                                   state.geneticPopulation.begin() + first + count);
    std::vector<VariantScores> outcomes(static_cast<size_t>(count));
    std::atomic<bool> stop{false};
    const WorkerEngine engine{session.appDir, &stop};
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable allDone;
    int finished = 0;

    auto work = [&, base, options]() mutable {
        for (int k = next++; k < count && !stop.load(); k = next++) {
            writeGenes(base, genes[k]);
            try {
                outcomes[k] = scoreVariant(base, options, parameters, fTo, fFrom, engine);
            } catch (const std::exception& error) {
                // Counted as refused, like any other failure.
                outcomes[k] = VariantScores{std::nullopt, error.what()};
            }
        }
        std::lock_guard lock(mutex);
        ++finished;
        allDone.notify_one();
    };
    std::vector<std::thread> workers;
    try {
        for (int t = 0; t < result.threads; ++t)
            workers.emplace_back(work);
    } catch (const std::system_error&) {
        // The system gave fewer threads than asked: those there are do the work, or this one.
        result.threads = std::max(1, static_cast<int>(workers.size()));
        if (workers.empty()) work();
    }
    {
        std::unique_lock lock(mutex);
        while (!allDone.wait_for(lock, kEvaluationWaitSlice,
                                 [&] { return finished == result.threads; })) {
            lock.unlock();
            if (control.keepGoing && !stop.load() && !control.keepGoing()) stop.store(true);
            lock.lock();
        }
    }
    for (std::thread& worker : workers)
        worker.join();
    if (stop.load()) return result;

    // The best is only ever a scored variant's: a fitness of 0 is one no variant may have had.
    if (initial) state.bestFitness = kRefusedFitness;
    for (int k = 0; k < count; ++k) {
        Scores& scores = state.geneticScores[first + k];
        if (outcomes[k].scores) {
            scores = *outcomes[k].scores;
            ++result.scored;
            if (scores[kFitness] > state.bestFitness) state.bestFitness = scores[kFitness];
        } else {
            scores = refusedScores();
            if (result.refused++ == 0) result.firstRefusal = outcomes[k].refusal;
        }
    }
    sortPopulation(state);
    state.evaluated = true;
    result.complete = true;
    return result;
}

std::vector<std::string> topTenLines(const GeneticState& state, float frequencyMHz) {
    const int n = state.elementCount;
    std::string header =
        "Yagi No , Freq , NoEl , Fitness, Return Loss, Gain , SideLobeRatio , Front/Back , Max "
        "SL Down, No SL";
    for (int i = 1; i <= n; ++i) {
        header += " , El" + plainForm(i) + " Length , El" + plainForm(i) + " Spacing";
    }
    std::vector<std::string> lines{header};
    const int shown = std::min(10, state.parameters.worldSize + 1);
    for (int p = 0; p < shown; ++p) {
        std::string line = plainForm(p) + " , " + plainForm(frequencyMHz) + " , " + plainForm(n);
        for (const float score : state.geneticScores[p])
            line += " , " + plainForm(score);
        const Genes& genes = state.geneticPopulation[p];
        for (int j = 1; j <= n; ++j)
            line += " , " + bareForm(genes[j]) + " , " + bareForm(genes[kPositionGenes + j]);
        lines.push_back(line);
    }
    return lines;
}

void saveTopTen(Session& session) {
    if (!session.genetic.evaluated) return;
    const std::string path = chooseCsvExportFile(session);
    if (path.empty()) return;
    const auto lines = topTenLines(session.genetic, session.design.frequencyMHz);
    if (!writeFileAtomically(path, joinLines(lines))) {
        session.ui.message(cannotWriteFileMessage(path));
    }
}

void readGeneticParameters(Session& session) {
    GeneticParameters& parameters = session.genetic.parameters;
    parameters = GeneticParameters{};
    const std::string path = geneticParametersPath(session.ownFilesDir());
    if (!fileExists(path)) return;
    auto text = readWholeFile(path, kMaxGeneticParametersBytes);
    if (!text) {
        session.ui.message("The file " + path +
                           " cannot be read; the default parameters are used.");
        return;
    }
    GeneticParametersRead read = parseGeneticParameters(*text);
    parameters = read.parameters;
    if (read.corrections.empty()) return;
    std::string message;
    for (const std::string& line : read.corrections)
        message += (message.empty() ? "" : std::string(kCrLf)) + line;
    session.ui.message(message);
}

}  // namespace quelmar
