/*
 * Runs queued jobs on threads started on demand. spawn appends a job and may add a thread,
 * run_jobs is the loop in which each thread takes jobs from the front, and the destructor lets the
 * queue drain before it joins. The mutex guards the queue, the idle count and the stop flag, and
 * is released while a job runs.
 */
#include "blocking_pool.hpp"

#include <system_error>
#include <utility>

namespace lumaro {

BlockingPool::BlockingPool(std::size_t max_threads) : max_threads_(max_threads == 0 ? 1 : max_threads) {}

BlockingPool::~BlockingPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& thread : threads_) thread.join();
}

std::optional<std::string> BlockingPool::spawn(std::function<void()> job) {
    std::unique_lock lock(mutex_);
    jobs_.push_back(std::move(job));
    // Compares with the whole queue, since a woken thread counts as idle until it has the lock:
    // two jobs and one idle thread start another.
    if (jobs_.size() > idle_ && threads_.size() < max_threads_) {
        try {
            threads_.emplace_back([this] { run_jobs(); });
        } catch (const std::system_error& error) {
            if (threads_.empty()) {
                jobs_.pop_back();
                return std::string("blocking task could not start: ") + error.what();
            }
            // The threads already there take the job in turn.
        }
    }
    lock.unlock();
    changed_.notify_one();
    return std::nullopt;
}

void BlockingPool::run_jobs() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        changed_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
        --idle_;
        if (jobs_.empty()) return;  // stopping with nothing left
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        try {
            job();
        } catch (...) {
            // A job answers its own failures; one that escapes must not end the thread.
        }
        // Destroys the job's captures while the lock is still released.
        job = nullptr;
        lock.lock();
    }
}

BlockingPool& shared_blocking_pool() {
    static auto* pool = new BlockingPool();
    return *pool;
}

}  // namespace lumaro
