// Start of the printing service: the request channel, the process-wide sender slot, and the
// worker and HTTP agent threads.
#pragma once

#include <functional>

#include "print_channel.hpp"
#include "print_client.hpp"

namespace lumaro::print {

inline constexpr const char* worker_thread_name = "lumaro-print";
inline constexpr const char* agent_thread_name = "lumaro-print-http";

// Returns at once; the threads are detached and a failure to start either is swallowed.
void start_print_agent();

// The same start with the slot and the two thread bodies given.
void start_print_agent(PrintWorkerSlot& slot, std::function<void(RequestReceiver)> worker,
                       std::function<void(RequestSender)> agent);

}  // namespace lumaro::print
