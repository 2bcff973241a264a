#include "optimise/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>

namespace quelmar {

// One map: its tasks, the next index to hand out and, for each task, the exception it threw.
// errors[i] is written only by the thread that ran task i and read by the calling thread once
// every worker has finished the batch.
struct ThreadPool::Batch {
    int count = 0;
    const PoolTask* task = nullptr;
    std::atomic<int> next{0};
    std::stop_source stop;
    std::vector<std::exception_ptr> errors;
};

int workerCount(int requested) {
    if (requested > 0) return requested;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

ThreadPool::ThreadPool(int requested) {
    const int wanted = workerCount(requested);
    try {
        workers_.reserve(static_cast<std::size_t>(wanted));
        for (int t = 0; t < wanted; ++t)
            workers_.emplace_back([this, t] { workerLoop(t); });
    } catch (const std::system_error&) {
        // The system gave fewer threads than asked: those there are do the work, or the caller.
    }
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

int ThreadPool::size() const {
    return std::max(1, static_cast<int>(workers_.size()));
}

void ThreadPool::work(Batch& batch, int worker) {
    for (int i = batch.next++; i < batch.count && !batch.stop.stop_requested(); i = batch.next++) {
        try {
            (*batch.task)(i, worker, batch.stop.get_token());
        } catch (...) {
            batch.errors[static_cast<std::size_t>(i)] = std::current_exception();
            batch.stop.request_stop();
        }
    }
}

void ThreadPool::workerLoop(int worker) {
    std::unique_lock lock(mutex_);
    // From 0, not from batchNumber_: a worker that starts late must still take the first batch,
    // which cannot end without it.
    std::uint64_t seen = 0;
    while (true) {
        wake_.wait(lock, [&] { return ending_ || batchNumber_ != seen; });
        if (ending_) return;
        seen = batchNumber_;
        Batch& batch = *batch_;
        lock.unlock();
        work(batch, worker);
        lock.lock();
        if (--pending_ == 0) done_.notify_one();
    }
}

bool ThreadPool::run(int count, const PoolTask& task, const MapControl& control) {
    if (count <= 0) return true;
    Batch batch;
    batch.count = count;
    batch.task = &task;
    batch.errors.resize(static_cast<std::size_t>(count));
    bool givenUp = false;
    if (workers_.empty()) {
        work(batch, 0);
    } else {
        std::unique_lock lock(mutex_);
        batch_ = &batch;
        ++batchNumber_;
        pending_ = workers_.size();
        wake_.notify_all();
        while (!done_.wait_for(lock, control.waitSlice, [&] { return pending_ == 0; })) {
            lock.unlock();
            if (control.keepGoing && !batch.stop.stop_requested() && !control.keepGoing()) {
                givenUp = true;
                batch.stop.request_stop();
            }
            lock.lock();
        }
        batch_ = nullptr;
    }
    for (const std::exception_ptr& error : batch.errors) {
        if (error) std::rethrow_exception(error);
    }
    return !givenUp;
}

}  // namespace quelmar
