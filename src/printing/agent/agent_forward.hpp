#pragma once

#include <chrono>
#include <optional>

#include "printing/print_channel.hpp"

namespace lumaro::print {

inline constexpr std::chrono::milliseconds agent_reply_wait{20'000};

// Sends one request through the agent's own sending end and waits for its answer. None when
// the request cannot be sent, the reply channel closes unanswered, or the wait runs out. A
// Status request takes the worker's published snapshot when there is one, without queueing.
std::optional<PrintAgentReply> forward_to_print_worker(const RequestSender& sender, PrintAgentRequestKind kind,
                                                       std::chrono::milliseconds wait = agent_reply_wait);

}  // namespace lumaro::print
