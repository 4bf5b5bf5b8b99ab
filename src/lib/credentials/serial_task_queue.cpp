#include "serial_task_queue.hpp"

#include <utility>

namespace lumaro {

SerialTaskQueue::~SerialTaskQueue() {
    // No submit comes from outside any more; one from a task still running is taken by its thread.
    if (thread_.joinable()) thread_.join();
}

void SerialTaskQueue::submit(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (running_) return;
    // The previous thread found the queue empty under this lock and only returns after that.
    if (thread_.joinable()) thread_.join();
    thread_ = std::thread([this] { run(); });
    running_ = true;
}

void SerialTaskQueue::run() {
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty()) {
                running_ = false;
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

}  // namespace lumaro
