#pragma once

#include <chrono>
#include <functional>

namespace lumaro::shell {

// Runs `task` on the main loop: at once when called there, queued from any other thread.
void on_main_thread(std::function<void()> task);

// Runs `task` once on the main loop, `delay` from now; may be called from any thread.
void on_main_thread_after(std::chrono::milliseconds delay, std::function<void()> task);

}  // namespace lumaro::shell
