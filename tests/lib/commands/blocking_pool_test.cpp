/*
 * Checks that the pool runs blocking jobs side by side on its own threads and finishes queued work
 * before it is destroyed. Each test keeps its pool in an inner block, because the destructor is
 * what makes the counters final. Jobs capture local variables by reference, so those must be
 * declared outside that block.
 */
#include "lib/commands/blocking_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace lumaro {
namespace {

using namespace std::chrono_literals;

TEST(BlockingPool, BlockingJobsRunAtOnceOffTheCallingThread) {
    constexpr int job_count = 4;
    // Each job waits (boundedly) until all have started: all see it only if none waits for another.
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    // Atomic because the jobs change these counters from several threads, off_caller even without
    // the mutex.
    std::atomic<int> saw_all{0};
    std::atomic<int> off_caller{0};
    const auto caller = std::this_thread::get_id();
    {
        BlockingPool pool(job_count);
        for (int i = 0; i < job_count; ++i) {
            // An empty result from spawn means that the job was accepted.
            ASSERT_EQ(pool.spawn([&] {
                if (std::this_thread::get_id() != caller) ++off_caller;
                std::unique_lock lock(mutex);
                ++started;
                changed.notify_all();
                // Waiting releases the mutex, so the other jobs can enter and raise the count to
                // 4.
                if (changed.wait_for(lock, 5s, [&] { return started == job_count; })) ++saw_all;
            }), std::nullopt);
        }
    }
    EXPECT_EQ(saw_all, job_count);
    EXPECT_EQ(off_caller, job_count);
}

TEST(BlockingPool, QueuedJobsRunBeyondTheCapAndBeforeDestruction) {
    std::atomic<int> ran{0};
    {
        // Two threads for 21 jobs, so most have to queue.
        BlockingPool pool(2);
        pool.spawn([] { throw std::runtime_error("escaped"); });  // the thread survives it
        for (int i = 0; i < 20; ++i) pool.spawn([&] { ++ran; });
    }
    EXPECT_EQ(ran, 20);
}

}  // namespace
}  // namespace lumaro
