// The scores of an antenna variant over a band, as the genetic optimiser weighs them: at the two
// band edges and the band centre, the return loss against a reference impedance, the gain, the
// front-to-back ratio and the E-plane sidelobes, averaged and mixed by weights into one fitness.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

#include "design/design_record.h"
#include "design/program_options.h"
#include "mom/mom_solver.h"

namespace quelmar {

// A variant's scores; 1 to 6 are averages over the band's three frequencies.
enum ScoreIndex {
    kFitness = 0,
    kReturnLoss = 1,         // against the reference impedance, dB, capped at rlLimit
    kGainScore = 2,          // dB
    kAverageSidelobe = 3,    // dB down
    kFrontToBackScore = 4,   // dB
    kStrongestSidelobe = 5,  // dB down
    kSidelobeCount = 6,
};
inline constexpr int kScoreCount = 7;
using Scores = std::array<float, kScoreCount>;

// How the scores are taken and weighed into the fitness (the weights are those of the parameter
// file's keys of the same names).
struct ScoringRules {
    float referenceOhms = 0;  // the line the return loss is taken against
    float rlLimit = 30;       // the return loss's cap, dB
    int16_t rlWeight = 0;
    int16_t gainWeight = 0;
    int16_t slrWeight = 0;    // average sidelobe level
    int16_t maxSlWeight = 0;  // strongest sidelobe level
    int16_t fbWeight = 0;
    int16_t nslWeight = 0;  // number of sidelobes
};

// The return loss against referenceOhms of an input impedance R + jX, dB, capped at rlLimit; a
// perfect match (|G| = 0) takes the cap. Nothing when |G| is not a number (R = -referenceOhms,
// X = 0).
std::optional<float> returnLossDb(float zinReal, float zinImag, float referenceOhms, float rlLimit);

// The weighted mean of the scores 1 to 6 (the sidelobe count rounded to a whole number, halves to
// even). The weights must not sum to 0.
float fitnessOf(const Scores& scores, const ScoringRules& rules);

// What a variant's scoring needs to run the NEC 2 engine: the program's directory (where the
// engine is) and the token that ends its runs.
struct WorkerEngine {
    std::string appDir;
    std::stop_token stop;
};

// The scores of a variant, or why it has none.
struct VariantScores {
    std::optional<Scores> scores;
    std::string refusal;  // without scores: the reason, as the message the program would show
};

// The scores of one variant at fFrom, fTo and their mean: at each, the input impedance from the
// model of basicCalcModel (element 2 widened for a rod match, as every basic calculation does),
// then gain, front-to-back ratio and E-plane sidelobes from the pattern of the model of
// autoCalcModel (the gain in dBi for NEC 2 and Fast MoM, in the options' unit for Classic). No
// scores, but the reason, when a model refuses the variant or an engine run fails at any of the
// frequencies. NEC 2 runs work in private folders of their own; Fast MoM solves in the workspace
// given, which no other thread may use meanwhile. Pure: may run on any thread.
VariantScores scoreVariant(DesignRecord variant, const ProgramOptions& options,
                           const ScoringRules& rules, float fTo, float fFrom,
                           const WorkerEngine& engine, MomWorkspace& workspace);

// True when scoring a variant runs the NEC 2 engine.
bool scoringUsesEngine(const ProgramOptions& options);

}  // namespace quelmar
