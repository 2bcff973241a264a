// A genetic search over vectors of numbers. A population of genomes is scored by a fitness
// callback; the best survive and the rest are bred anew from them by uniform crossover with
// occasional mutation. It knows nothing about what the numbers stand for.
//
// Every random draw comes from one generator the caller seeds, taken in a fixed order on the
// calling thread; only the fitness is taken in parallel, each genome's into a slot of its own.
// So a search from a given seed gives the same population whatever the number of workers.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "optimise/thread_pool.h"

namespace quelmar {

using Genome = std::vector<float>;
using GeneticGenerator = std::mt19937;

// The fitness of a genome the callback refuses: below every fitness a scored genome can have.
inline constexpr float kRefusedFitness = std::numeric_limits<float>::lowest();

// One uniform draw in [0, 1): the generator's top 24 bits, exactly representable in single
// precision, so that the result never rounds up to 1.
float uniformDraw(GeneticGenerator& generator);
// True when a uniform draw is below 0.5.
bool coinFlip(GeneticGenerator& generator);
// One of 0 to count - 1 from a uniform draw r: r count rounded down.
int randomIndex(GeneticGenerator& generator, int count);

// A mutated gene from the gene and one uniform draw in [0, 1).
using MutationRule = std::function<float(float gene, float draw)>;
// Uniform in [x - c, x + c) with c = x percent / 100: a range relative to the gene, so that a
// gene of 0 stays 0.
MutationRule relativeMutation(float percent);

struct BreedingRules {
    int survivors = 1;  // genomes 0 to survivors - 1 survive a generation and are the parents
    // After every mutationInterval genes handed down unmutated, the next one is mutated (0: each).
    int mutationInterval = 0;
    MutationRule mutate;
};

// The first population of count genomes: genome 0 is start itself; every other one has each gene
// of start mutated in turn, one draw each, but the genes marked in held (shorter than start: the
// rest are not held), which it takes as they are without a draw.
std::vector<Genome> seedGenomes(const Genome& start, const std::vector<bool>& held, int count,
                                const MutationRule& mutate, GeneticGenerator& generator);

// Replaces genomes rules.survivors to the last by children. For each child in turn: one parent
// drawn among the survivors, then the other; then each gene in turn from one of them by a coin
// flip, and after every mutationInterval genes handed down (counted over the whole generation)
// the next one mutated. Every gene is bred alike, held at seeding or not.
void breedGenomes(std::vector<Genome>& population, const BreedingRules& rules,
                  GeneticGenerator& generator);

// The order of the genomes by fitness, highest first; equal fitness keeps the order.
std::vector<int> fitnessOrder(const std::vector<float>& fitness);

// The fitness of one genome, or nothing when the genome cannot be scored. Called on the pool's
// workers, several at once: it must be safe to call so.
using FitnessFunction = std::function<std::optional<float>(const Genome&)>;

struct GeneticSearchSettings {
    int populationSize = 100;
    int generations = 10;
    std::vector<bool> held;  // genes the first population takes from the start as they are
    BreedingRules breeding;
};

struct GeneticSearchControl {
    // Asked on the calling thread before each generation and while the workers score; false
    // stops the search with the population of the last whole generation.
    std::function<bool()> keepGoing;
    // Told the generation (0: the first population) and the best fitness after each one.
    std::function<void(int generation, float bestFitness)> progress;
};

struct GeneticSearchResult {
    std::vector<Genome> population;  // best first; empty when stopped before it was scored
    std::vector<float> fitness;      // of each genome; kRefusedFitness for a refused one
    int generationsRun = 0;
    int refused = 0;       // genomes the callback refused, over the whole search
    bool stopped = false;  // keepGoing stopped the search
};

// Seeds a population from start, scores it, then runs the generations: each breeds the children
// from the survivors, scores the children and orders the population by fitness.
GeneticSearchResult runGeneticSearch(const Genome& start, const FitnessFunction& fitness,
                                     const GeneticSearchSettings& settings,
                                     GeneticGenerator& generator, ThreadPool& pool,
                                     const GeneticSearchControl& control = {});

}  // namespace quelmar
