#include "optimise/line_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace quelmar {
namespace {

using Status = LineSearchResult::Status;
constexpr float kStep = 0.001f;

// Objective values by whole steps from a centre; every other value is far worse.
Objective stepTable(float centre, std::map<int, float> values) {
    return [centre, values](float v) {
        const int k = static_cast<int>(std::lround((v - centre) / kStep));
        auto found = values.find(k);
        return Evaluation::solved(found == values.end() ? -100.0f : found->second);
    };
}

TEST(LineSearch, WorkedExampleEndsOneSixthOfAStepUp) {
    // g(v - s) = 7.0, g(v) = 7.2, g(v + s) = 7.1: the vertex is at
    // v + s (7.0 - 7.1) / (14.0 - 28.8 + 14.2) = v + s / 6.
    const float v = 0.47f;
    std::vector<float> tried;
    const Objective table = stepTable(v, {{-1, 7.0f}, {0, 7.2f}, {1, 7.1f}});
    auto result = lineSearch(
        v,
        [&](float x) {
            tried.push_back(x);
            return table(x);
        },
        SearchLimits{});
    EXPECT_EQ(result.status, Status::Done);
    EXPECT_NEAR(result.variable, v + kStep / 6, 1e-7);
    EXPECT_FLOAT_EQ(result.initial, 7.2f);
    ASSERT_EQ(tried.size(), 4u);  // start, one step down, one step up, the vertex
    EXPECT_FLOAT_EQ(tried[1], v - kStep);
    EXPECT_FLOAT_EQ(tried[2], v + kStep);
    EXPECT_FALSE(result.stepLimitReached || result.boundReached);
}

TEST(LineSearch, FindsTheTopOfAParabolaFromEitherSide) {
    // On a parabola the last step lands on the vertex itself, wherever the steps fell.
    const float top = 0.4237f;
    auto parabola = [top](float x) { return Evaluation::solved(5 - 100 * (x - top) * (x - top)); };
    for (float start : {0.45f, 0.40f, top}) {
        SCOPED_TRACE(start);
        auto result = lineSearch(start, parabola, SearchLimits{});
        EXPECT_EQ(result.status, Status::Done);
        EXPECT_NEAR(result.variable, top, 2e-6);
        EXPECT_NEAR(result.final, 5, 1e-5);
        EXPECT_GE(result.final, result.initial);
        EXPECT_LT(result.evaluations, 40);
    }
}

TEST(LineSearch, LimitsEndADirection) {
    struct Case {
        const char* name;
        SearchLimits limits;
        float start;
        bool stepLimit;
        bool bound;
        float lowest;  // the variable ends within one step above this
    };
    SearchLimits neighbourBelow;
    neighbourBelow.below = 0.2f;
    SearchLimits fewSteps;
    fewSteps.maxSteps = 20;
    const Case cases[] = {
        {"neighbour below", neighbourBelow, 0.25f, false, true, 0.2f},
        {"step limit", fewSteps, 0.25f, true, false, 0.25f - 20 * kStep},
    };
    // Better and better downwards, for ever.
    auto downwards = [](float x) { return Evaluation::solved(-x); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = lineSearch(c.start, downwards, c.limits);
        EXPECT_EQ(result.status, Status::Done);
        EXPECT_EQ(result.stepLimitReached, c.stepLimit);
        EXPECT_EQ(result.boundReached, c.bound);
        // No parabola past the last sample: it stays at the best value sampled.
        EXPECT_GT(result.variable, c.lowest - 1e-6f);
        EXPECT_LT(result.variable, c.lowest + 1.5f * kStep);
        EXPECT_FLOAT_EQ(result.final, -result.variable);
    }
}

TEST(LineSearch, FlatObjectiveWalksOnlyToItsLimits) {
    // Ties count as better, so a flat objective keeps moving until a limit ends each direction.
    SearchLimits between;
    between.below = 0.2f;
    between.above = 0.3f;
    auto flat = [](float) { return Evaluation::solved(1); };

    auto unbounded = lineSearch(0.25f, flat, SearchLimits{});
    EXPECT_EQ(unbounded.status, Status::Done);
    EXPECT_TRUE(unbounded.stepLimitReached);
    EXPECT_FALSE(unbounded.boundReached);
    EXPECT_EQ(unbounded.evaluations, 1 + 500 + 500 + 1);

    auto bounded = lineSearch(0.25f, flat, between);
    EXPECT_EQ(bounded.status, Status::Done);
    EXPECT_FALSE(bounded.stepLimitReached);
    EXPECT_TRUE(bounded.boundReached);
    EXPECT_GT(bounded.variable, 0.3f - 1.5f * kStep);
    EXPECT_LT(bounded.variable, 0.3f);
    EXPECT_LT(bounded.evaluations, 160);
}

TEST(LineSearch, RefusedValuesAreWorseThanEverySolvedOne) {
    // Better downwards, but the model refuses everything below 0.3 (and says so for the start).
    auto refusing = [](float x) {
        return x < 0.3f ? Evaluation::refused("too close") : Evaluation::solved(-x);
    };
    auto result = lineSearch(0.305f, refusing, SearchLimits{});
    EXPECT_EQ(result.status, Status::Done);
    EXPECT_EQ(result.refusedCount, 1);
    EXPECT_GE(result.variable, 0.3f);
    EXPECT_LT(result.variable, 0.3f + kStep);
    EXPECT_FLOAT_EQ(result.final, -result.variable);

    auto start = lineSearch(0.25f, refusing, SearchLimits{});
    EXPECT_EQ(start.status, Status::StartRefused);
    EXPECT_EQ(start.startRefusal, "too close");
    EXPECT_EQ(start.evaluations, 1);
}

TEST(LineSearch, AStoppedEvaluationEndsTheSearch) {
    int calls = 0;
    auto failingThird = [&](float x) {
        return ++calls == 3 ? Evaluation::stopped() : Evaluation::solved(-x);
    };
    auto result = lineSearch(0.5f, failingThird, SearchLimits{});
    EXPECT_EQ(result.status, Status::Stopped);
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace quelmar
