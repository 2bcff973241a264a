#include "optimise/line_search.h"

namespace quelmar {

namespace {

using Kind = Evaluation::Kind;

class Search {
  public:
    Search(const Objective& objective, const SearchLimits& limits, LineSearchResult& result)
        : objective_(objective), limits_(limits), result_(result) {}

    Evaluation evaluate(float v) {
        ++result_.evaluations;
        Evaluation e = objective_(v);
        if (e.kind == Kind::Refused) ++result_.refusedCount;
        return e;
    }

    // False when the next step to v would leave the limits; notes which limit it was.
    bool mayStepTo(float v, int stepsTaken, bool down) {
        if (stepsTaken >= limits_.maxSteps) {
            result_.stepLimitReached = true;
            return false;
        }
        const std::optional<float>& bound = down ? limits_.below : limits_.above;
        if (bound && (down ? v <= *bound : v >= *bound)) {
            result_.boundReached = true;
            return false;
        }
        return true;
    }

  private:
    const Objective& objective_;
    const SearchLimits& limits_;
    LineSearchResult& result_;
};

}  // namespace

LineSearchResult lineSearch(float start, const Objective& objective, const SearchLimits& limits) {
    LineSearchResult result;
    result.variable = start;
    Search search(objective, limits, result);
    const float s = limits.step;

    Evaluation e = search.evaluate(start);
    if (e.kind == Kind::Stopped) {
        result.status = LineSearchResult::Status::Stopped;
        return result;
    }
    if (e.kind == Kind::Refused) {
        result.status = LineSearchResult::Status::StartRefused;
        result.startRefusal = e.refusal;
        return result;
    }
    float best = e.value;
    float vBest = start;
    result.initial = best;
    // The objective one step below and one step above vBest, once known and solved.
    std::optional<float> fDown;
    std::optional<float> fUp;

    float v = start;
    for (int steps = 0; search.mayStepTo(v - s, steps, true); ++steps) {
        v = v - s;
        e = search.evaluate(v);
        if (e.kind == Kind::Stopped) {
            result.status = LineSearchResult::Status::Stopped;
            return result;
        }
        if (e.kind == Kind::Solved && e.value >= best) {
            best = e.value;
            vBest = v;
            continue;
        }
        if (e.kind == Kind::Solved) fDown = e.value;
        break;
    }

    for (int steps = 0; search.mayStepTo(vBest + s, steps, false); ++steps) {
        v = vBest + s;
        e = search.evaluate(v);
        if (e.kind == Kind::Stopped) {
            result.status = LineSearchResult::Status::Stopped;
            return result;
        }
        if (e.kind == Kind::Solved && e.value >= best) {
            fDown = best;
            best = e.value;
            vBest = v;
            continue;
        }
        if (e.kind == Kind::Solved) fUp = e.value;
        break;
    }

    // Both neighbours lie below best, so the parabola opens downwards and its vertex lies within
    // half a step of vBest.
    float vFinal = vBest;
    if (fDown && fUp) {
        const float denominator = 2 * *fDown - 4 * best + 2 * *fUp;
        if (denominator < 0) vFinal = vBest + s * (*fDown - *fUp) / denominator;
    }
    e = search.evaluate(vFinal);
    if (e.kind == Kind::Refused && vFinal != vBest) {
        vFinal = vBest;
        e = search.evaluate(vFinal);
    }
    if (e.kind == Kind::Stopped) {
        result.status = LineSearchResult::Status::Stopped;
        return result;
    }
    result.variable = vFinal;
    result.final = e.kind == Kind::Solved ? e.value : best;
    return result;
}

}  // namespace quelmar
