/*
 * Runs numbered jobs by publishing one batch at a time under the mutex, after which the workers
 * and the caller draw indices from a shared atomic counter. A new generation number lets each
 * worker join a batch once, and the batch ends when busy_ is back to zero.
 */
#include "WorkerPool.h"

#include <algorithm>

WorkerPool::WorkerPool(int threads)
{
    for (int i = 1; i < std::max(threads, 1); ++i) workers_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

int WorkerPool::HardwareThreads()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void WorkerPool::RunJobs()
{
    // Each thread overshoots once before it stops: 3 jobs on 4 threads leave next_ at 7.
    for (int i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1)) (*job_)(i);
}

void WorkerPool::For(int count, const std::function<void(int)>& job)
{
    if (count <= 0) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        count_ = count;
        next_ = 0;
        busy_ = static_cast<int>(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    RunJobs();
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits for the workers, not just the jobs: a late one could otherwise draw an index from the
    // next batch.
    finished_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
}

void WorkerPool::Work()
{
    unsigned long seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
        }
        RunJobs();
        std::lock_guard<std::mutex> lock(mutex_);
        if (--busy_ == 0) finished_.notify_one();
    }
}
