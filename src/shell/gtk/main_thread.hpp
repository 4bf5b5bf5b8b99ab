#pragma once

#include <functional>

namespace lumaro::shell {

// Runs `task` on the main loop: at once when called there, queued from any other thread.
void on_main_thread(std::function<void()> task);

}  // namespace lumaro::shell
