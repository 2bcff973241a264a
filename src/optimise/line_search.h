// The one-dimensional search of the single-goal optimisers: fixed steps downhill and uphill to the
// best sampled value, then one parabolic step through the best value and its two neighbours. It
// knows nothing about antennas: it moves one number and asks an objective how good each value is.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace quelmar {

// What the objective says about one value of the variable.
struct Evaluation {
    enum class Kind {
        Solved,   // value holds the objective, larger is better
        Refused,  // the model cannot take this value: worse than every solved one
        Stopped,  // the evaluation failed (and said why) or was given up: the search ends
    };
    Kind kind = Kind::Solved;
    float value = 0;
    std::string refusal;  // why a refused value was refused

    static Evaluation solved(float value) { return {Kind::Solved, value, {}}; }
    static Evaluation refused(std::string why) { return {Kind::Refused, 0, std::move(why)}; }
    static Evaluation stopped() { return {Kind::Stopped, 0, {}}; }
};

// Sets the variable to the given value and evaluates the objective there.
using Objective = std::function<Evaluation(float)>;

struct SearchLimits {
    float step = 0.001f;
    int maxSteps = 500;  // in each direction
    // The variable stays strictly between these: a step that would reach or pass one is not
    // taken.
    std::optional<float> below;
    std::optional<float> above;
};

struct LineSearchResult {
    enum class Status {
        Done,          // the variable stands at `variable`, the objective was last evaluated there
        StartRefused,  // the starting value was refused (startRefusal says why); nothing moved
        Stopped,       // an evaluation stopped the search; the caller puts the variable back
    };
    Status status = Status::Done;
    std::string startRefusal;
    float initial = 0;              // the objective at the starting value
    float final = 0;                // the objective at the final value
    float variable = 0;             // the final value of the variable
    bool stepLimitReached = false;  // a direction ended after maxSteps steps
    bool boundReached = false;      // a direction ended one step short of below or above
    int refusedCount = 0;
    int evaluations = 0;
};

// Maximises the objective over the variable, starting at start:
// 1. evaluate at start;
// 2. step down by `step` while the objective does not get worse (ties count as better);
// 3. from the best value, step up the same way;
// 4. move to the vertex of the parabola through the best value and its two neighbours;
// 5. evaluate once more there: that is the final value.
// A refused value ends its direction. The parabolic step is skipped (the best sampled value
// stays) when a neighbour was refused or never sampled because a limit ended the direction.
LineSearchResult lineSearch(float start, const Objective& objective, const SearchLimits& limits);

}  // namespace quelmar
