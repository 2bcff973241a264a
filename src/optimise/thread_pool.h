// A pool of worker threads and a parallel map over it. The tasks of a map are handed out in index
// order; task i writes only its own slot of the results, so the results come back in index order
// whatever the number of workers and whichever worker ran which task. The calling thread takes no
// task: while the workers run it waits in slices and asks whether to go on, so that a window stays
// responsive and a long map can be given up.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace quelmar {

// The number of workers for 0 (one per core) or a given count.
int workerCount(int requested);

// What a map asks of the calling thread while the workers run.
struct MapControl {
    // Asked on the calling thread about every wait slice while the workers run; false asks the
    // running tasks to stop (their stop token says so), hands out no further task and gives the
    // map up. Not asked when the calling thread runs the tasks itself (a pool without workers).
    std::function<bool()> keepGoing;
    std::chrono::milliseconds waitSlice{100};
};

// A task of a map: index i of count, the worker that runs it (0 to size() - 1; tasks of one worker
// never run at once, so room kept per worker, such as a solver's workspace, needs no lock), and
// the token that says the map is being given up.
using PoolTask = std::function<void(int index, int worker, std::stop_token)>;

class ThreadPool {
  public:
    // A pool of workerCount(requested) workers. When the system gives fewer threads, the pool has
    // those it gave; when it gives none, the calling thread runs the tasks itself.
    explicit ThreadPool(int requested = 0);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The threads that run tasks: the workers, or 1 (the calling thread) when there are none.
    int size() const;

    // Runs task(i, worker, stop) for i = 0 to count - 1 and returns when every task handed out has
    // ended. False when keepGoing gave the map up (the tasks not yet handed out never run). A
    // task that throws stops the hand-out as well; once every running task has ended, the
    // exception of the lowest index that threw is thrown here (the same one on any number of
    // workers, since every lower task was handed out before it). One map at a time, from one
    // thread, never from inside a task of this pool.
    bool run(int count, const PoolTask& task, const MapControl& control = {});

  private:
    struct Batch;
    static void work(Batch& batch, int worker);
    void workerLoop(int worker);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a new batch, or the pool ends
    std::condition_variable done_;  // every worker has finished the batch
    Batch* batch_ = nullptr;
    std::uint64_t batchNumber_ = 0;
    std::size_t pending_ = 0;  // workers yet to finish the batch
    bool ending_ = false;
};

// The results of task(i) (or task(i, stop), or task(i, worker, stop)) for i = 0 to count - 1, in
// index order; nothing when keepGoing gave the map up. Exceptions and the hand-out are those of
// ThreadPool::run. Task is called on the workers, several at once: it must be safe to call so.
template <class Result, class Task>
std::optional<std::vector<Result>> parallelMap(ThreadPool& pool, int count, const Task& task,
                                               const MapControl& control = {}) {
    std::vector<std::optional<Result>> places(count > 0 ? static_cast<std::size_t>(count) : 0);
    const bool complete = pool.run(
        count,
        [&](int i, int worker, std::stop_token stop) {
            if constexpr (std::is_invocable_v<const Task&, int, int, std::stop_token>) {
                places[static_cast<std::size_t>(i)].emplace(task(i, worker, std::move(stop)));
            } else if constexpr (std::is_invocable_v<const Task&, int, std::stop_token>) {
                places[static_cast<std::size_t>(i)].emplace(task(i, std::move(stop)));
            } else {
                places[static_cast<std::size_t>(i)].emplace(task(i));
            }
        },
        control);
    if (!complete) return std::nullopt;
    std::vector<Result> results;
    results.reserve(places.size());
    for (std::optional<Result>& place : places)
        results.push_back(std::move(*place));
    return results;
}

}  // namespace quelmar
