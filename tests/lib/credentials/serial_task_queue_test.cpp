// The credential queue's thread: tasks in order off the caller's thread, and no thread left once idle.
#include "lib/credentials/serial_task_queue.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace lumaro {
namespace {

// Linux lists each thread of a process as one entry under /proc/self/task, so counting entries
// counts threads.
std::size_t threads_of_this_process() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// Polls for a thread count: a thread that returned is gone from /proc a moment later.
bool threads_drop_to(std::size_t expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        // Accepts a lower count too, in case a thread that was there at the start has ended
        // meanwhile.
        if (threads_of_this_process() <= expected) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Collects values from the queue's thread, with the id of the thread that added each, for the test
// thread to wait on and compare. One mutex guards both lists.
class Recorder {
public:
    void add(int value) {
        std::lock_guard lock(mutex_);
        values_.push_back(value);
        threads_.push_back(std::this_thread::get_id());
        changed_.notify_all();
    }
    bool wait_for(std::size_t count) {
        std::unique_lock lock(mutex_);
        // The predicate is checked before sleeping, so values that came before the wait are
        // counted. False means that five seconds passed without enough of them.
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return values_.size() >= count; });
    }
    std::vector<int> values() {
        std::lock_guard lock(mutex_);
        return values_;
    }
    std::vector<std::thread::id> threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> values_;
    std::vector<std::thread::id> threads_;
};

TEST(SerialTaskQueue, IdleHoldsNoThreadAndStartsAgainInOrder) {
    // The baseline, taken before the queue exists; later checks ask for a return to this number.
    const std::size_t before = threads_of_this_process();
    Recorder recorder;
    SerialTaskQueue queue;
    EXPECT_EQ(threads_of_this_process(), before) << "a queue with nothing to do starts no thread";

    // Bursts with the queue gone dry in between; a task may also queue the next one itself.
    for (int burst = 0; burst < 3; ++burst) {
        // The value is computed at submit time and stored in the task: burst 2 with i 3 records
        // 23.
        for (int i = 0; i < 5; ++i) queue.submit([&recorder, value = burst * 10 + i] { recorder.add(value); });
        // The outer task reads burst by reference on the queue's thread. That holds because the
        // loop goes on to the next burst after the wait below has seen the value it queues.
        queue.submit([&] { queue.submit([&recorder, value = burst * 10 + 5] { recorder.add(value); }); });
        // The recorder is not cleared between bursts, so the target grows by six each time: 6, 12,
        // 18.
        ASSERT_TRUE(recorder.wait_for(static_cast<std::size_t>(burst + 1) * 6));
        EXPECT_TRUE(threads_drop_to(before)) << "burst " << burst << ": the thread outlived the queue's work";
    }

    std::vector<int> expected;
    for (int burst = 0; burst < 3; ++burst)
        for (int i = 0; i <= 5; ++i) expected.push_back(burst * 10 + i);
    // Expects 0 to 5, 10 to 15 and 20 to 25. The self-queued value comes last in each burst
    // because it joins the queue behind the five.
    EXPECT_EQ(recorder.values(), expected);
    for (const auto& id : recorder.threads()) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(SerialTaskQueue, DestructorRunsWhatIsQueued) {
    // Declared outside the block so that it outlives the queue, whose destructor still runs tasks
    // that write to it.
    Recorder recorder;
    {
        SerialTaskQueue queue;
        // Keeps the queue's thread busy for a while, so the ten tasks after it are most likely
        // still waiting when the destructor starts.
        queue.submit([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
        for (int i = 0; i < 10; ++i) queue.submit([&recorder, i] { recorder.add(i); });
    }
    EXPECT_EQ(recorder.values(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
}  // namespace lumaro
