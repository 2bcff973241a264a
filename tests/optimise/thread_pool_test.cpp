// The parallel map: results in index order on one and on many workers, a task that throws, a
// map given up while its tasks run, and a pool used again after each.
#include "optimise/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quelmar {
namespace {

using namespace std::chrono_literals;

TEST(ThreadPool, ResultsComeBackInIndexOrderOnAnyNumberOfWorkers) {
    for (const int threads : {1, 2, 7}) {
        SCOPED_TRACE(threads);
        ThreadPool pool(threads);
        EXPECT_EQ(pool.size(), threads);
        std::vector<std::thread::id> ranOn(60);
        // Uneven tasks, so that the workers finish them out of order.
        auto square = [&](int i) {
            std::this_thread::sleep_for(std::chrono::microseconds((i * 37) % 500));
            ranOn[static_cast<size_t>(i)] = std::this_thread::get_id();
            return std::to_string(i * i);
        };
        const auto results = parallelMap<std::string>(pool, 60, square);
        ASSERT_TRUE(results);
        ASSERT_EQ(results->size(), 60u);
        for (int i = 0; i < 60; ++i)
            EXPECT_EQ((*results)[static_cast<size_t>(i)], std::to_string(i * i));
        const std::set<std::thread::id> workers(ranOn.begin(), ranOn.end());
        EXPECT_LE(workers.size(), static_cast<size_t>(threads));
        EXPECT_EQ(workers.count(std::this_thread::get_id()), 0u);

        // Each worker number belongs to one thread and runs one task at a time.
        std::vector<std::atomic<int>> busy(static_cast<size_t>(threads));
        std::vector<std::set<std::thread::id>> threadsOf(static_cast<size_t>(threads));
        std::atomic<bool> overlapped{false};
        auto onWorker = [&](int i, int worker, std::stop_token) {
            if (worker < 0 || worker >= threads) return -1;
            const auto w = static_cast<size_t>(worker);
            if (busy[w]++ != 0) overlapped = true;
            threadsOf[w].insert(std::this_thread::get_id());
            std::this_thread::sleep_for(std::chrono::microseconds((i * 37) % 300));
            --busy[w];
            return worker;
        };
        const auto byWorker = parallelMap<int>(pool, 60, onWorker);
        ASSERT_TRUE(byWorker);
        for (const int worker : *byWorker)
            EXPECT_GE(worker, 0);
        EXPECT_FALSE(overlapped);
        for (const auto& ids : threadsOf)
            EXPECT_LE(ids.size(), 1u);

        // The same pool again: fewer tasks than workers, then none.
        const auto few = parallelMap<int>(pool, 2, [](int i) { return i + 10; });
        EXPECT_EQ(few, (std::vector<int>{10, 11}));
        const auto none = parallelMap<int>(pool, 0, [](int i) { return i; });
        EXPECT_EQ(none, std::vector<int>{});
    }
}

TEST(ThreadPool, ATaskThatThrowsStopsTheHandOutAndTheLowestIndexThrown) {
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        ThreadPool pool(threads);
        std::atomic<int> ran{0};
        // Task 5 throws late, task 6 at once: on several workers task 6 has thrown first, yet
        // task 5's exception is the one thrown, as on one worker.
        auto task = [&](int i) {
            ++ran;
            if (i == 5) {
                std::this_thread::sleep_for(50ms);
                throw std::runtime_error("task 5");
            }
            if (i == 6) throw std::runtime_error("task 6");
            std::this_thread::sleep_for(1ms);
            return i;
        };
        try {
            parallelMap<int>(pool, 1000, task);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "task 5");
        }
        if (threads == 1) {
            EXPECT_EQ(ran.load(), 6);
        } else {
            EXPECT_LT(ran.load(), 100);
        }
        EXPECT_EQ(parallelMap<int>(pool, 3, [](int i) { return -i; }),
                  (std::vector<int>{0, -1, -2}));
    }
}

TEST(ThreadPool, GivingUpStopsTheRunningTasksAndHandsOutNoMore) {
    ThreadPool pool(2);
    std::atomic<int> started{0};
    std::atomic<int> sawStop{0};
    // Each task runs until it is told to stop (or, should that never come, for a while).
    auto untilStopped = [&](int, std::stop_token stop) {
        ++started;
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (!stop.stop_requested() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(1ms);
        if (stop.stop_requested()) ++sawStop;
        return 0;
    };
    int asked = 0;
    std::thread::id askedOn;
    MapControl control;
    control.waitSlice = 5ms;
    control.keepGoing = [&] {
        askedOn = std::this_thread::get_id();
        return ++asked < 3;
    };
    const auto started0 = std::chrono::steady_clock::now();
    const auto results = parallelMap<int>(pool, 10, untilStopped, control);
    EXPECT_FALSE(results);
    EXPECT_LT(std::chrono::steady_clock::now() - started0, 5s);
    EXPECT_EQ(asked, 3);  // not asked again once it said no
    EXPECT_EQ(askedOn, std::this_thread::get_id());
    EXPECT_EQ(started.load(), 2);
    EXPECT_EQ(sawStop.load(), 2);

    // The pool works on afterwards.
    EXPECT_EQ(parallelMap<int>(pool, 4, [](int i) { return 2 * i; }),
              (std::vector<int>{0, 2, 4, 6}));
}

}  // namespace
}  // namespace quelmar
