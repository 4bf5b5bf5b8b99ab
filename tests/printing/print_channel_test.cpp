#include "printing/print_channel.hpp"

#include <gtest/gtest.h>

namespace lumaro::print {
namespace {

TEST(PrintChannel, ReceiverReplacedByAssignmentClosesItsChannel) {
    auto first = make_print_request_channel();
    auto second = make_print_request_channel();
    first.receiver = std::move(second.receiver);

    auto reply = make_reply_channel();
    EXPECT_FALSE(first.sender.send(PrintAgentRequest{request::Status{}, std::move(reply.sender)}));
    auto other_reply = make_reply_channel();
    EXPECT_TRUE(second.sender.send(PrintAgentRequest{request::Status{}, std::move(other_reply.sender)}));
    EXPECT_TRUE(first.receiver.receive().has_value());
}

}  // namespace
}  // namespace lumaro::print
