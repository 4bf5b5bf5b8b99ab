/*
 * Turns the worker's channel into a blocking call that returns an answer or nothing.
 */
#include "agent_forward.hpp"

#include <utility>
#include <variant>

namespace lumaro::print {

std::optional<PrintAgentReply> forward_to_print_worker(const RequestSender& sender, PrintAgentRequestKind kind,
                                                       std::chrono::milliseconds wait) {
    if (std::holds_alternative<request::Status>(kind)) {
        // Without a snapshot, Status falls through and queues like the other kinds.
        if (std::optional<WorkerSnapshot> snapshot = sender.snapshot()) return reply::Status{std::move(snapshot->status)};
    }
    // A fresh channel per request keeps a late answer from reaching a later caller.
    ReplyChannel channel = make_reply_channel();
    if (!sender.send(PrintAgentRequest{std::move(kind), std::move(channel.sender)})) return std::nullopt;
    return channel.receiver.wait_until(std::chrono::steady_clock::now() + wait);
}

}  // namespace lumaro::print
