#include "optimise/genetic_search.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace quelmar {

namespace {

void requireSurvivors(int survivors) {
    if (survivors < 1) throw std::invalid_argument("a genetic search needs at least one survivor");
}

// Puts the genomes and their fitness in fitnessOrder.
void orderByFitness(std::vector<Genome>& population, std::vector<float>& fitness) {
    const std::vector<int> order = fitnessOrder(fitness);
    std::vector<Genome> genomes;
    std::vector<float> values;
    genomes.reserve(order.size());
    values.reserve(order.size());
    for (const int k : order) {
        genomes.push_back(std::move(population[static_cast<std::size_t>(k)]));
        values.push_back(fitness[static_cast<std::size_t>(k)]);
    }
    population = std::move(genomes);
    fitness = std::move(values);
}

}  // namespace

float uniformDraw(GeneticGenerator& generator) {
    return static_cast<float>(generator() >> 8) * 0x1p-24f;
}

bool coinFlip(GeneticGenerator& generator) {
    return uniformDraw(generator) < 0.5f;
}

int randomIndex(GeneticGenerator& generator, int count) {
    const auto index = static_cast<int>(static_cast<double>(uniformDraw(generator)) * count);
    return std::clamp(index, 0, count - 1);
}

MutationRule relativeMutation(float percent) {
    return [percent](float x, float draw) {
        const float c = x * percent / 100.0f;
        return c * 2.0f * draw + x - c;
    };
}

std::vector<Genome> seedGenomes(const Genome& start, const std::vector<bool>& held, int count,
                                const MutationRule& mutate, GeneticGenerator& generator) {
    std::vector<Genome> population;
    if (count < 1) return population;
    population.reserve(static_cast<std::size_t>(count));
    population.push_back(start);
    for (int p = 1; p < count; ++p) {
        Genome genome = start;
        for (std::size_t g = 0; g < genome.size(); ++g) {
            if (g < held.size() && held[g]) continue;
            genome[g] = mutate(genome[g], uniformDraw(generator));
        }
        population.push_back(std::move(genome));
    }
    return population;
}

void breedGenomes(std::vector<Genome>& population, const BreedingRules& rules,
                  GeneticGenerator& generator) {
    const auto size = static_cast<int>(population.size());
    if (rules.survivors >= size) return;
    requireSurvivors(rules.survivors);
    int handedDown = 0;
    // Each gene handed down counts; after mutationInterval of them the next one is mutated.
    auto handDown = [&](float gene) {
        if (++handedDown > rules.mutationInterval) {
            handedDown = 0;
            gene = rules.mutate(gene, uniformDraw(generator));
        }
        return gene;
    };
    for (int c = rules.survivors; c < size; ++c) {
        const Genome& a =
            population[static_cast<std::size_t>(randomIndex(generator, rules.survivors))];
        const Genome& b =
            population[static_cast<std::size_t>(randomIndex(generator, rules.survivors))];
        Genome& child = population[static_cast<std::size_t>(c)];
        child.resize(a.size());
        for (std::size_t g = 0; g < child.size(); ++g)
            child[g] = handDown(coinFlip(generator) ? a[g] : b[g]);
    }
}

std::vector<int> fitnessOrder(const std::vector<float>& fitness) {
    std::vector<int> order(fitness.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&fitness](int a, int b) {
        return fitness[static_cast<std::size_t>(a)] > fitness[static_cast<std::size_t>(b)];
    });
    return order;
}

GeneticSearchResult runGeneticSearch(const Genome& start, const FitnessFunction& fitness,
                                     const GeneticSearchSettings& settings,
                                     GeneticGenerator& generator, ThreadPool& pool,
                                     const GeneticSearchControl& control) {
    if (settings.populationSize < 1) {
        throw std::invalid_argument("a genetic search needs a population of at least one genome");
    }
    requireSurvivors(settings.breeding.survivors);
    GeneticSearchResult result;
    const MapControl map{control.keepGoing};

    // Scores genomes first to the last of population into values and orders both by fitness;
    // false, with both as they were, when keepGoing gave the scoring up.
    auto scoreFrom = [&](int first, std::vector<Genome>& population, std::vector<float>& values) {
        const auto count = static_cast<int>(population.size()) - first;
        auto scored = parallelMap<std::optional<float>>(
            pool, count,
            [&](int k) { return fitness(population[static_cast<std::size_t>(first + k)]); }, map);
        if (!scored) return false;
        values.resize(population.size(), kRefusedFitness);
        for (int k = 0; k < count; ++k) {
            const std::optional<float>& value = (*scored)[static_cast<std::size_t>(k)];
            values[static_cast<std::size_t>(first + k)] = value ? *value : kRefusedFitness;
            if (!value) ++result.refused;
        }
        orderByFitness(population, values);
        return true;
    };

    std::vector<Genome> population = seedGenomes(start, settings.held, settings.populationSize,
                                                 settings.breeding.mutate, generator);
    std::vector<float> values;
    if (!scoreFrom(0, population, values)) {
        result.stopped = true;
        return result;
    }
    if (control.progress) control.progress(0, values.front());
    for (int g = 1; g <= settings.generations; ++g) {
        if (control.keepGoing && !control.keepGoing()) {
            result.stopped = true;
            break;
        }
        std::vector<Genome> next = population;
        std::vector<float> nextValues = values;
        breedGenomes(next, settings.breeding, generator);
        if (!scoreFrom(settings.breeding.survivors, next, nextValues)) {
            result.stopped = true;
            break;
        }
        population = std::move(next);
        values = std::move(nextValues);
        result.generationsRun = g;
        if (control.progress) control.progress(g, values.front());
    }
    result.population = std::move(population);
    result.fitness = std::move(values);
    return result;
}

}  // namespace quelmar
