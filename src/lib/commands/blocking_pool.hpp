// A small pool of threads for work that blocks (a print waits up to 20 s for the printer
// worker), so the calling thread is never held. Threads are started on demand up to a cap
// and then kept.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lumaro {

inline constexpr std::size_t blocking_pool_max_threads = 16;

class BlockingPool {
public:
    explicit BlockingPool(std::size_t max_threads = blocking_pool_max_threads);
    // Runs every job still queued, then joins the threads.
    ~BlockingPool();
    BlockingPool(const BlockingPool&) = delete;
    BlockingPool& operator=(const BlockingPool&) = delete;

    // Queues the job for a pool thread. None when queued; the failure text when no thread
    // exists or can be started to run it (the job is then dropped unrun).
    std::optional<std::string> spawn(std::function<void()> job);

private:
    void run_jobs();

    const std::size_t max_threads_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

// The process-wide pool; never destroyed, so a job still waiting at exit does not hold it up.
BlockingPool& shared_blocking_pool();

}  // namespace lumaro
