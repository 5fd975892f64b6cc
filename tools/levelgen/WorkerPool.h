#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of threads that run numbered jobs: For(count, job) calls job(0) … job(count − 1),
// each exactly once, spread over the pool's threads and the calling one, and returns when all are
// done. Jobs are handed out in order as threads come free. A job writes only results of its own
// index, so what a caller reads afterwards does not depend on the thread count. For is not
// reentrant: a job must not call For on the same pool.
class WorkerPool {
public:
    // `threads` counts the caller: 1 runs every job on the caller.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Threads() const { return static_cast<int>(workers_.size()) + 1; }
    void For(int count, const std::function<void(int)>& job);

    // The machine's hardware threads (at least 1).
    static int HardwareThreads();

private:
    void Work();
    void RunJobs();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;                 // workers inside the current For
    unsigned long generation_ = 0;
    bool stop_ = false;
};
