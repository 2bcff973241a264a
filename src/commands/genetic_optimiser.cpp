#include "commands/genetic_optimiser.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stop_token>

#include "commands/design_commands.h"
#include "commands/plot_files.h"
#include "design/messages.h"
#include "design/number_forms.h"
#include "design/text_records.h"
#include "platform/file_io.h"
#include "platform/program_folders.h"
#include "session/session.h"

namespace quelmar {

namespace {

// The design with an individual's lengths and positions.
DesignRecord variantOf(const DesignRecord& design, const Genes& genes) {
    DesignRecord variant = design;
    for (int i = 1; i <= variant.elementCount; ++i) {
        variant.elementLength[i] = genes[i];
        variant.elementSpacing[i] = genes[kPositionGenes + i];
    }
    return variant;
}

// An individual's genes as the search takes them, in the order of its draws: element by
// element, the length, then the position.
Genome genomeOf(const Genes& genes, int elementCount) {
    Genome genome(static_cast<size_t>(2 * elementCount));
    for (int i = 1; i <= elementCount; ++i) {
        genome[static_cast<size_t>(2 * i - 2)] = genes[i];
        genome[static_cast<size_t>(2 * i - 1)] = genes[kPositionGenes + i];
    }
    return genome;
}

void writeGenome(Genes& genes, const Genome& genome, int elementCount) {
    for (int i = 1; i <= elementCount; ++i) {
        genes[i] = genome[static_cast<size_t>(2 * i - 2)];
        genes[kPositionGenes + i] = genome[static_cast<size_t>(2 * i - 1)];
    }
}

BreedingRules breedingRulesOf(const GeneticParameters& p) {
    return BreedingRules{p.breedSize, p.mutLevel, relativeMutation(static_cast<float>(p.mutVar))};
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

void seedPopulation(GeneticState& state, const DesignRecord& design) {
    const int n = design.elementCount;
    const int count = state.parameters.worldSize + 1;
    state.elementCount = design.elementCount;
    state.evaluated = false;
    state.geneticScores = {};
    Genes start{};
    for (int i = 1; i <= n; ++i) {
        start[i] = design.elementLength[i];
        start[kPositionGenes + i] = design.elementSpacing[i];
    }
    // The reflector's position (the second gene) is taken as it is, without a draw.
    const std::vector<bool> held{false, true};
    const std::vector<Genome> genomes =
        seedGenomes(genomeOf(start, n), held, count,
                    relativeMutation(static_cast<float>(state.parameters.mutVar)), state.generator);
    for (int p = 0; p < count; ++p) {
        Genes& genes = state.geneticPopulation[p];
        genes = {};
        writeGenome(genes, genomes[static_cast<size_t>(p)], n);
        // Every variant has its reflector at the origin of the boom.
        if (p > 0) genes[kPositionGenes + 1] = 0;
    }
}

void breedGeneration(GeneticState& state) {
    const GeneticParameters& p = state.parameters;
    const int n = state.elementCount;
    // Only the parents' genes are read; the children's places are filled.
    std::vector<Genome> population(static_cast<size_t>(p.worldSize + 1));
    for (int k = 0; k < p.breedSize && k <= p.worldSize; ++k)
        population[static_cast<size_t>(k)] = genomeOf(state.geneticPopulation[k], n);
    breedGenomes(population, breedingRulesOf(p), state.generator);
    for (int c = p.breedSize; c <= p.worldSize; ++c)
        writeGenome(state.geneticPopulation[c], population[static_cast<size_t>(c)], n);
}

void sortPopulation(GeneticState& state) {
    const int count = state.parameters.worldSize + 1;
    std::vector<float> fitness(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        fitness[static_cast<size_t>(k)] = state.geneticScores[k][kFitness];
    const std::vector<int> order = fitnessOrder(fitness);
    std::vector<Genes> genes(static_cast<size_t>(count));
    std::vector<Scores> scores(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        genes[k] = state.geneticPopulation[order[k]];
        scores[k] = state.geneticScores[order[k]];
    }
    std::copy(genes.begin(), genes.end(), state.geneticPopulation.begin());
    std::copy(scores.begin(), scores.end(), state.geneticScores.begin());
}

ScoringRules scoringRulesOf(const GeneticParameters& p) {
    ScoringRules rules;
    rules.referenceOhms = kGeneticReferenceOhms;
    rules.rlLimit = p.rlLimit;
    rules.rlWeight = p.rlWeight;
    rules.gainWeight = p.gainWeight;
    rules.slrWeight = p.slrWeight;
    rules.maxSlWeight = p.maxSlWeight;
    rules.fbWeight = p.fbWeight;
    rules.nslWeight = p.nslWeight;
    return rules;
}

std::optional<float> returnLossDb(float zinReal, float zinImag, float rlLimit) {
    return returnLossDb(zinReal, zinImag, kGeneticReferenceOhms, rlLimit);
}

EvaluationResult evaluatePopulation(Session& session, float fTo, float fFrom, bool initial,
                                    ThreadPool& pool, const std::function<bool()>& keepGoing) {
    GeneticState& state = session.genetic;
    const int first = initial ? 0 : state.parameters.breedSize;
    const int count = state.parameters.worldSize - first + 1;
    EvaluationResult result;
    const OtherCommandsHeld held(session.engineRunning);
    if (count <= 0) {
        result.complete = true;
        return result;
    }
    result.threads = std::min(pool.size(), count);

    // Everything the workers read is copied first and only read; each variant's scores go into a
    // slot of their own, which nobody reads until every worker is done.
    DesignRecord base = session.design;
    base.elementCount = state.elementCount;
    const ProgramOptions options = session.options;
    const ScoringRules rules = scoringRulesOf(state.parameters);
    const std::string appDir = session.appDir;
    const std::vector<Genes> genes(state.geneticPopulation.begin() + first,
                                   state.geneticPopulation.begin() + first + count);
    // Each worker solves Fast MoM in a workspace of its own, kept from one variant to the next.
    std::vector<MomWorkspace> workspaces(static_cast<size_t>(pool.size()));
    auto scoreOne = [&](int k, int worker, std::stop_token stop) {
        try {
            return scoreVariant(variantOf(base, genes[static_cast<size_t>(k)]), options, rules, fTo,
                                fFrom, WorkerEngine{appDir, std::move(stop)},
                                workspaces[static_cast<size_t>(worker)]);
        } catch (const std::exception& error) {
            // Counted as refused, like any other failure.
            return VariantScores{std::nullopt, error.what()};
        }
    };
    const auto outcomes = parallelMap<VariantScores>(pool, count, scoreOne, MapControl{keepGoing});
    if (!outcomes) return result;

    // The best is only ever a scored variant's: a fitness of 0 is one no variant may have had.
    if (initial) state.bestFitness = kRefusedFitness;
    for (int k = 0; k < count; ++k) {
        const VariantScores& outcome = (*outcomes)[static_cast<size_t>(k)];
        Scores& scores = state.geneticScores[first + k];
        if (outcome.scores) {
            scores = *outcome.scores;
            ++result.scored;
            if (scores[kFitness] > state.bestFitness) state.bestFitness = scores[kFitness];
        } else {
            scores = refusedScores();
            if (result.refused++ == 0) result.firstRefusal = outcome.refusal;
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
