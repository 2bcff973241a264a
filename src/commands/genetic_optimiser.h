// The genetic wideband optimiser over the Session: a population of variants of the design
// (element lengths and positions), each scored at the two band edges and the band centre by
// analysis/antenna_scoring.h; the best survive and the rest are bred anew from them by the
// genetic search of optimise/genetic_search.h.
//
// The individuals of a generation are scored in parallel on a thread pool, each on its own copy
// of the design; random draws, breeding and sorting stay on the calling thread, so a run from a
// given seed gives the same population whatever the number of workers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/antenna_scoring.h"
#include "design/design_record.h"
#include "optimise/genetic_parameters.h"
#include "optimise/genetic_search.h"
#include "optimise/thread_pool.h"
#include "session/genetic_state.h"

namespace quelmar {

struct Session;

// The line the genetic optimiser takes the return loss against, ohms.
inline constexpr float kGeneticReferenceOhms = 50;

// Starts the state's generator afresh from a seed.
void seedGenerator(GeneticState& state, uint32_t seed);
// A seed from the clock.
uint32_t clockSeed();

// Individual 0 is the design itself; every other individual up to WORLDSIZE gets each length
// and each position but the reflector's mutated by up to MUTVAR percent of itself (one draw
// each, element by element, length before position); the reflector's position is 0 in each of
// them. Positions are not re-sorted, so mutated neighbours may cross (the model then refuses the
// variant). Leaves the population unscored.
void seedPopulation(GeneticState& state, const DesignRecord& design);

// Replaces individuals BREEDSIZE to WORLDSIZE with children of two random parents: each gene
// (element by element, length before position) from one of them by a coin flip, and after every
// MUTLEVEL genes handed down the next one mutated (the reflector's position gene counts, and a
// position of 0 stays 0).
void breedGeneration(GeneticState& state);

// Orders the individuals by fitness, highest first; equal fitness keeps the order.
void sortPopulation(GeneticState& state);

// How the optimiser scores with these parameters: their weights and return loss cap, against
// kGeneticReferenceOhms.
ScoringRules scoringRulesOf(const GeneticParameters& parameters);

// The return loss the optimiser scores: against kGeneticReferenceOhms, capped at rlLimit.
std::optional<float> returnLossDb(float zinReal, float zinImag, float rlLimit);

struct EvaluationResult {
    bool complete = false;     // false: abandoned, the population is as it was
    int scored = 0;            // variants the models scored
    int refused = 0;           // variants given the lowest fitness
    int threads = 0;           // workers that scored
    std::string firstRefusal;  // why the first refused variant, in population order, was refused
};

// Scores the population of the session (individuals 0 to WORLDSIZE when initial; otherwise the
// children BREEDSIZE to WORLDSIZE) on the pool, raises the best fitness to the best scored
// variant's (an initial evaluation starts it again below every fitness, so the best is always a
// scored variant's), and sorts the population. The design itself is not changed. A refused
// variant gets kRefusedFitness and zero scores, without a message. keepGoing is asked on the
// calling thread about every wait slice while the workers score; false ends the running engines
// and abandons the evaluation.
EvaluationResult evaluatePopulation(Session& session, float fTo, float fFrom, bool initial,
                                    ThreadPool& pool, const std::function<bool()>& keepGoing);

// The lines of the top-ten file: the header, then individuals 0 to 9 (or as many as there are)
// with their scores and the lengths and positions of their elements.
std::vector<std::string> topTenLines(const GeneticState& state, float frequencyMHz);

// "Save top 10": asks for a CSV file and writes topTenLines there. A cancelled dialog does
// nothing; a file that cannot be written gives "The file ... cannot be written.".
void saveTopTen(Session& session);

// Window load: the defaults, then "quelmar.gen" among the program's own files when it exists, into
// session.genetic.parameters. The corrections, or the reason a file that exists cannot be
// read, are shown in one message.
void readGeneticParameters(Session& session);

}  // namespace quelmar
