#include "windows/genetic_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "analysis/frequency_band.h"
#include "commands/calculation_driver.h"
#include "commands/design_commands.h"
#include "commands/genetic_optimiser.h"
#include "commands/input_checks.h"
#include "design/design_checks.h"
#include "design/messages.h"
#include "optimise/genetic_parameters.h"
#include "optimise/thread_pool.h"
#include "session/session.h"

namespace quelmar {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A hundred years: no estimate goes further.
constexpr double kLongestEstimateSeconds = 100.0 * 365 * 24 * 3600;

double secondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

std::string fitnessText(float fitness) {
    return patternForm(fitness, "###.####");
}

std::string refusedText(int refused) {
    if (refused == 0) return "";
    return plainForm(refused) + (refused == 1 ? " variant" : " variants") +
           " the model refused got the lowest fitness.";
}

// A band edge typed into the window: its leading number, when that is a frequency.
std::optional<float> bandEdge(const std::string& text) {
    const auto f = static_cast<float>(leadingNumber(text));
    if (!(f > 0) || !std::isfinite(f)) return std::nullopt;
    return f;
}

void copyBestIntoDesign(Session& session) {
    const Genes& best = session.genetic.geneticPopulation[0];
    DesignRecord& design = session.design;
    for (int i = 1; i <= session.genetic.elementCount; ++i) {
        design.elementLength[i] = best[i];
        design.elementSpacing[i] = best[kPositionGenes + i];
    }
}

// Lets the events through, shows the window's state, and lets the events through again.
void yieldAndShow(Session& session, const std::function<void()>& show) {
    session.ui.yieldToEvents();
    if (show) show();
    session.ui.yieldToEvents();
}

// What the window's input asks for.
struct RunRequest {
    int generations = 0;
    float fFrom = 0;
    float fTo = 0;
};

// What one press of Begin or Continue works with, once its input has been taken.
struct GeneticRun {
    Session& session;
    GeneticWindowModel& window;
    const std::function<void()>& show;
    ThreadPool& pool;
    RunRequest request;
    bool engineScoring = false;  // scoring runs the NEC 2 engine: Abort ends its runs at once

    void yieldAndRepaint() const { yieldAndShow(session, show); }
    // Asked every wait slice while the workers score.
    bool keepGoing() const {
        session.ui.yieldToEvents();
        return !window.closeRequested && !(engineScoring && window.abortTicked);
    }
    // Scores the whole population when initial, otherwise the children, over the band.
    EvaluationResult evaluate(bool initial) const {
        return evaluatePopulation(session, request.fTo, request.fFrom, initial, pool,
                                  [this] { return keepGoing(); });
    }
    // The window leaves its running state.
    void end() const {
        window.running = false;
        window.abortEnabled = false;
        if (show) show();
    }
};

// Begin: takes the window's input and puts the window into its running state. Nothing when the
// input is refused (the message has been shown).
std::optional<RunRequest> beginRun(Session& session, GeneticWindowModel& window,
                                   const std::function<void()>& show) {
    const auto generations = toInt16(leadingNumber(window.genText));
    if (!generations) {
        session.ui.message(kBadGenerations);
        return std::nullopt;
    }
    window.toptenEnabled = false;
    if (session.design.elementCount <= 1) {
        session.ui.message(kInsufficientData);
        return std::nullopt;
    }
    // A design the models refuse, or a band without a frequency, would only give refusals.
    if (!checkDesignInput(session)) return std::nullopt;
    const auto fFrom = bandEdge(window.freqFrom);
    const auto fTo = bandEdge(window.freqTo);
    if (!fFrom || !fTo) {
        session.ui.message(kBadDesignFrequency);
        return std::nullopt;
    }
    // A reversed or empty band is refused as the sweep refuses it.
    if (!isSweepBand(*fFrom, *fTo)) {
        session.ui.message(kToBelowFrom);
        return std::nullopt;
    }

    window.running = true;
    window.timeToGo = kEstimating;
    window.abortEnabled = true;
    window.abortTicked = false;
    window.refusedText.clear();
    window.generationsAsked = std::max<int>(0, *generations);
    window.generationsDone = 0;
    session.genetic.lastRun.generationsRun = 0;
    session.genetic.lastRun.refused = 0;
    yieldAndShow(session, show);
    return RunRequest{*generations, *fFrom, *fTo};
}

// True when the press seeds a new population rather than going on with the one there is.
bool seedsNewPopulation(const Session& session, const GeneticWindowModel& window) {
    const GeneticState& state = session.genetic;
    return window.command1Caption != kContinueCaption || !state.evaluated ||
           state.elementCount != session.design.elementCount;
}

// Seeds a new population from the design and scores it. False when the run ends here: stopped
// before the population was scored, or no variant could be scored (which is said).
bool scoreFirstPopulation(GeneticRun& run) {
    Session& session = run.session;
    GeneticWindowModel& window = run.window;
    GeneticState& state = session.genetic;
    const GeneticParameters& p = state.parameters;
    window.result1 = kDoingInitialCalculations;
    window.result2 = kPleaseWait;
    run.yieldAndRepaint();
    const DateTime t0 = session.clock();
    const auto started = SteadyClock::now();
    seedGenerator(state, window.seed.value_or(clockSeed()));
    seedPopulation(state, session.design);
    const EvaluationResult initial = run.evaluate(true);
    state.lastRun.threads = initial.threads;
    if (!initial.complete) {
        state.evaluated = false;
        window.abortTicked = false;
        window.timeToGo = kStoppedBeforeScored;
        run.end();
        return false;
    }
    state.lastRun.refused += initial.refused;
    if (initial.scored == 0) {
        // Nothing to breed from and no best to put into the design.
        state.evaluated = false;
        window.command1Caption = kBeginCaption;
        window.timeToGo = kNothingScored;
        window.refusedText = refusedText(state.lastRun.refused);
        run.end();
        session.ui.message(std::string(kNothingScored) + "\r\n" + initial.firstRefusal);
        return false;
    }
    state.lastRun.initialFitness = state.geneticScores[0][kFitness];
    // Worked out in real numbers: the product of two 16-bit counts need not fit 16 bits.
    const double factor =
        1 + static_cast<double>(p.breedSize) * run.request.generations / p.worldSize;
    const DateTime estimate = secondsLater(t0, secondsSince(started) * factor);
    window.result1 = " Initial Fitness = " + fitnessText(state.geneticScores[0][kFitness]);
    window.result2 =
        " Best Fitness = " + fitnessText(state.bestFitness) + " At Generation " + plainForm(0);
    window.timeToGo = "Estimated finishing at " + generalDateTime(estimate);
    window.refusedText = refusedText(state.lastRun.refused);
    run.yieldAndRepaint();
    return true;
}

// Breeds and scores the generations asked, showing each; Abort ends them before the next one
// (with the NEC 2 engine at once), and an evaluation given up leaves the population of the last
// whole generation.
void runGenerations(GeneticRun& run) {
    Session& session = run.session;
    GeneticWindowModel& window = run.window;
    GeneticState& state = session.genetic;
    const DateTime t1 = session.clock();
    const auto generationsStarted = SteadyClock::now();
    for (int g = 1; g <= run.request.generations; ++g) {
        if (window.closeRequested) break;
        if (window.abortTicked) {
            window.abortTicked = false;
            break;
        }
        const auto population = state.geneticPopulation;
        const auto scores = state.geneticScores;
        const float bestFitness = state.bestFitness;
        breedGeneration(state);
        const EvaluationResult generation = run.evaluate(false);
        state.lastRun.threads = generation.threads;
        if (!generation.complete) {
            state.geneticPopulation = population;
            state.geneticScores = scores;
            state.bestFitness = bestFitness;
            window.abortTicked = false;
            break;
        }
        state.lastRun.refused += generation.refused;
        state.lastRun.generationsRun = g;
        window.result2 = " Best Fitness = " + fitnessText(state.bestFitness) +
                         " After Generation " + plainForm(g);
        const DateTime estimate =
            secondsLater(t1, run.request.generations * secondsSince(generationsStarted) / g);
        window.timeToGo = "Estimated finishing at " + generalDateTime(estimate);
        window.generationsDone = g;
        window.refusedText = refusedText(state.lastRun.refused);
        run.yieldAndRepaint();
    }
}

// Puts the best individual into the design and calculates it; a window asked to close leaves the
// design as it was.
void finishRun(GeneticRun& run) {
    Session& session = run.session;
    GeneticWindowModel& window = run.window;
    if (window.closeRequested) {
        run.end();
        return;
    }
    copyBestIntoDesign(session);
    runBasicCalculation(session);
    session.designDirty = true;
    window.toptenEnabled = true;
    window.command1Caption = kContinueCaption;
    window.refusedText = refusedText(session.genetic.lastRun.refused);
    run.end();
}

}  // namespace

DateTime secondsLater(const DateTime& when, double seconds) {
    std::tm start{};
    start.tm_year = when.year - 1900;
    start.tm_mon = when.month - 1;
    start.tm_mday = when.day;
    start.tm_hour = when.hour;
    start.tm_min = when.minute;
    start.tm_sec = when.second;
    start.tm_isdst = -1;
    const std::time_t base = std::mktime(&start);
    const double clamped = std::isfinite(seconds)
                               ? std::clamp(seconds, 0.0, kLongestEstimateSeconds)
                               : kLongestEstimateSeconds;
    const std::time_t later = base + static_cast<std::time_t>(std::llround(clamped));
    std::tm local{};
    localtime_r(&later, &local);
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string generalDateTime(const DateTime& when) {
    return formatDate(when) + " " + formatTime(when);
}

void loadGeneticWindow(Session& session, GeneticWindowModel& window) {
    readGeneticParameters(session);
    window.freqFrom = defaultFromText(session.design.frequencyMHz);
    window.freqTo = defaultToText(session.design.frequencyMHz);
}

void runGeneticOptimiser(Session& session, GeneticWindowModel& window,
                         const std::function<void()>& show) {
    if (window.running) return;
    const auto request = beginRun(session, window, show);
    if (!request) return;
    const bool seedsNew = seedsNewPopulation(session, window);
    ThreadPool pool(window.threads);
    GeneticRun run{session, window, show, pool, *request, scoringUsesEngine(session.options)};
    if (seedsNew && !scoreFirstPopulation(run)) return;
    runGenerations(run);
    finishRun(run);
}

void closeGeneticWindow(GeneticWindowModel& window) {
    window.result1 = kDoingInitialCalculations;
    window.result2 = kPleaseWait;
    window.timeToGo = kEstimating;
    window.command1Caption = kBeginCaption;
    window.toptenEnabled = false;
    window.abortEnabled = false;
}

}  // namespace quelmar
