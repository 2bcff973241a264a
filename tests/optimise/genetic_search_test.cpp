// The generic genetic search on functions whose best point is known: it finds the top, a seed
// gives the same search on any number of workers, refused genomes rank last, and a stopped search
// keeps its last whole generation.
#include "optimise/genetic_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace quelmar {
namespace {

// The top of the bowl -(x - top)^2 summed over the genes, where its value is 0.
const Genome kTop = {1.5f, -2.0f, 0.75f, 3.0f};

std::optional<float> bowl(const Genome& x) {
    float sum = 0;
    for (size_t i = 0; i < x.size(); ++i)
        sum -= (x[i] - kTop[i]) * (x[i] - kTop[i]);
    return sum;
}

GeneticSearchSettings settings(int generations) {
    GeneticSearchSettings s;
    s.populationSize = 60;
    s.generations = generations;
    s.breeding.survivors = 15;
    s.breeding.mutationInterval = 3;
    s.breeding.mutate = relativeMutation(20);
    return s;
}

const Genome kStart = {1.3f, -1.75f, 0.85f, 2.7f};

TEST(GeneticSearch, FindsTheTopOfABowl) {
    GeneticGenerator generator(2024);
    ThreadPool pool(2);
    std::vector<float> best;
    GeneticSearchControl control;
    control.progress = [&](int generation, float fitness) {
        EXPECT_EQ(generation, static_cast<int>(best.size()));
        best.push_back(fitness);
    };
    const auto result = runGeneticSearch(kStart, bowl, settings(60), generator, pool, control);

    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.generationsRun, 60);
    EXPECT_EQ(result.refused, 0);
    ASSERT_EQ(result.population.size(), 60u);
    // From 0.25 below the top to within 0.01 of it.
    EXPECT_GT(result.fitness[0], -0.01f);
    for (size_t i = 0; i < kTop.size(); ++i)
        EXPECT_NEAR(result.population[0][i], kTop[i], 0.08f) << i;
    // The survivors keep the best, so it never falls; the population is ordered by fitness.
    ASSERT_EQ(best.size(), 61u);
    for (size_t g = 1; g < best.size(); ++g)
        EXPECT_GE(best[g], best[g - 1]);
    EXPECT_EQ(best.back(), result.fitness[0]);
    EXPECT_GT(result.fitness[0], *bowl(kStart));
    for (size_t k = 1; k < result.fitness.size(); ++k)
        EXPECT_GE(result.fitness[k - 1], result.fitness[k]);
}

// A bowl that refuses every genome whose first gene lies below 1.35, the start among them.
std::optional<float> fencedBowl(const Genome& x) {
    if (x[0] < 1.35f) return std::nullopt;
    return bowl(x);
}

TEST(GeneticSearch, ASeedGivesTheSameSearchOnAnyNumberOfWorkers) {
    auto search = [](uint32_t seed, int threads, int generations = 8) {
        GeneticGenerator generator(seed);
        ThreadPool pool(threads);
        GeneticSearchSettings s = settings(generations);
        s.held = {false, true};  // the second gene stays at -1.75 in the first population
        return runGeneticSearch(kStart, fencedBowl, s, generator, pool);
    };
    // Refused genomes rank last, below every scored one.
    const GeneticSearchResult first = search(7, 1, 0);
    EXPECT_GT(first.refused, 0);
    EXPECT_EQ(first.fitness.back(), kRefusedFitness);
    EXPECT_LT(first.population.back()[0], 1.35f);
    EXPECT_GT(first.fitness.front(), kRefusedFitness);
    EXPECT_GE(first.population.front()[0], 1.35f);

    const GeneticSearchResult one = search(7, 1);
    EXPECT_GE(one.refused, first.refused);
    for (const int threads : {2, 5}) {
        SCOPED_TRACE(threads);
        const GeneticSearchResult many = search(7, threads);
        EXPECT_EQ(many.population, one.population);
        EXPECT_EQ(many.fitness, one.fitness);
        EXPECT_EQ(many.refused, one.refused);
    }
    EXPECT_NE(search(8, 2).population, one.population);

    // The held gene is taken as it is, without a draw: the draws for the other genes are those
    // of a search without it.
    GeneticGenerator withHeld(3);
    GeneticGenerator without(3);
    const auto seeded = seedGenomes({1, 5, 2}, {false, true}, 4, relativeMutation(10), withHeld);
    const auto plain = seedGenomes({1, 2}, {}, 4, relativeMutation(10), without);
    for (size_t p = 0; p < 4; ++p)
        EXPECT_EQ(seeded[p], (Genome{plain[p][0], 5, plain[p][1]}));
}

TEST(GeneticSearch, AStoppedSearchKeepsItsLastWholeGeneration) {
    struct Case {
        const char* name;
        bool insideAGeneration;  // stopped while the workers score generation 3, or before it
    };
    for (const Case& c : {Case{"before generation 3", false}, Case{"inside generation 3", true}}) {
        SCOPED_TRACE(c.name);
        ThreadPool pool(2);
        GeneticGenerator twoGenerations(11);
        const auto whole = runGeneticSearch(kStart, bowl, settings(2), twoGenerations, pool);

        // Inside: generation 3's scoring waits for the stop, which comes at the next wait slice.
        std::atomic<int> generation{0};
        std::atomic<bool> waiting{false};
        std::atomic<bool> stopping{false};
        auto fitness = [&](const Genome& x) {
            if (c.insideAGeneration && generation == 2) {
                waiting = true;
                const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!stopping && std::chrono::steady_clock::now() < limit)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return bowl(x);
        };
        GeneticSearchControl control;
        control.progress = [&](int g, float) { generation = g; };
        control.keepGoing = [&] {
            if (c.insideAGeneration ? !waiting : generation < 2) return true;
            stopping = true;
            return false;
        };
        GeneticGenerator generator(11);
        const auto stopped =
            runGeneticSearch(kStart, fitness, settings(6), generator, pool, control);
        EXPECT_TRUE(stopped.stopped);
        EXPECT_EQ(stopped.generationsRun, 2);
        EXPECT_EQ(stopped.population, whole.population);
        EXPECT_EQ(stopped.fitness, whole.fitness);
    }
}

}  // namespace
}  // namespace quelmar
