/*
 * Runs queued commands one at a time on a detached thread. submit appends a call under the lock
 * and wakes the thread, which takes the oldest and runs it unlocked. The queue is shared by the
 * object and the thread, so it lives until both have let go.
 */
#include "command_worker.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <pthread.h>

#include "command_router.hpp"

namespace lumaro {

struct CommandWorker::Queue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<CommandCall> calls;
    bool closed = false;
};

CommandWorker::CommandWorker(shell::CommandHandler handler) : queue_(std::make_shared<Queue>()) {
    // Detached: a command still waiting for the printer must not hold up the process's exit.
    std::thread([queue = queue_, handler] {
        // Linux allows 15 characters and a terminator for a thread name; this one is exactly 15,
        // and a longer one would be refused.
        pthread_setname_np(pthread_self(), "lumaro-commands");
        for (;;) {
            std::unique_lock lock(queue->mutex);
            queue->ready.wait(lock, [&] { return queue->closed || !queue->calls.empty(); });
            // Closing counts only once the queue is empty, so calls submitted before the
            // destructor still get their turn while the process lives.
            if (queue->calls.empty()) return;
            CommandCall call = std::move(queue->calls.front());
            queue->calls.pop_front();
            // Released before the command runs; otherwise submit would block for as long as the
            // command waits.
            lock.unlock();
            run_app_command(handler, call);
        }
    }).detach();
}

CommandWorker::~CommandWorker() {
    std::lock_guard lock(queue_->mutex);
    queue_->closed = true;
    queue_->ready.notify_all();
}

void CommandWorker::submit(CommandCall call) {
    std::lock_guard lock(queue_->mutex);
    queue_->calls.push_back(std::move(call));
    queue_->ready.notify_one();
}

}  // namespace lumaro
