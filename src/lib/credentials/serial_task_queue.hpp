// Runs submitted tasks one at a time, in the order they came, on a thread of its own that
// exists only while tasks are queued: the first task starts it, and it ends once the queue is
// empty, so an idle queue costs the process no thread. The destructor runs what is queued and
// then joins.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace lumaro {

class SerialTaskQueue {
public:
    SerialTaskQueue() = default;
    ~SerialTaskQueue();
    SerialTaskQueue(const SerialTaskQueue&) = delete;
    SerialTaskQueue& operator=(const SerialTaskQueue&) = delete;

    void submit(std::function<void()> task);

private:
    void run();

    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    bool running_ = false;  // a thread is taking tasks and will see every task queued meanwhile
    std::thread thread_;
};

}  // namespace lumaro
