// What the genetic optimiser keeps in the Session between runs: its parameters, the population
// with its scores (as analysis/antenna_scoring.h takes them), the best fitness and the one random
// generator.
#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "analysis/antenna_scoring.h"
#include "optimise/genetic_parameters.h"
#include "optimise/genetic_search.h"

namespace quelmar {

// Gene i (1 to 24) of an individual is the length of element i, gene 25 + i its position on
// the boom (gene 26, the reflector's, is 0 in every variant the seeding makes; individual 0 keeps
// the design's).
inline constexpr int kGeneSlots = 50;
inline constexpr int kPositionGenes = 25;
using Genes = std::array<float, kGeneSlots>;

// What the last Begin or Continue did, for the window and the batch front end.
struct GeneticRunSummary {
    float initialFitness = 0;  // individual 0's after the initial evaluation of the last Begin
    int generationsRun = 0;
    int refused = 0;  // variants the model refused, given the lowest fitness
    int threads = 0;  // workers that evaluated
};

struct GeneticState {
    GeneticParameters parameters;
    // Individuals 0 to parameters.worldSize, best first once evaluated.
    std::array<Genes, kMaxWorldSize + 1> geneticPopulation{};
    std::array<Scores, kMaxWorldSize + 1> geneticScores{};
    float bestFitness = 0;       // the best seen since the last Begin
    int16_t elementCount = 0;    // of the design the population was seeded from; 0: none yet
    bool evaluated = false;      // every individual has its scores
    GeneticGenerator generator;  // every random draw comes from here, seeded once per Begin
    GeneticRunSummary lastRun;
};

}  // namespace quelmar
