#include "agent_forward.hpp"

#include <utility>

namespace lumaro::print {

std::optional<PrintAgentReply> forward_to_print_worker(const RequestSender& sender, PrintAgentRequestKind kind,
                                                       std::chrono::milliseconds wait) {
    ReplyChannel channel = make_reply_channel();
    if (!sender.send(PrintAgentRequest{std::move(kind), std::move(channel.sender)})) return std::nullopt;
    return channel.receiver.wait_until(std::chrono::steady_clock::now() + wait);
}

}  // namespace lumaro::print
