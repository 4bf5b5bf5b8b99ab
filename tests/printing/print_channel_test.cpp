/*
 * Tests the lifetime of the request channel and the worker snapshot that travels beside its queue.
 * Both depend on the receiver: once it is gone, sending fails and the snapshot can no longer be
 * read.
 */
#include "printing/print_channel.hpp"

#include <gtest/gtest.h>


namespace lumaro::print {
namespace {

TEST(PrintChannel, ReceiverReplacedByAssignmentClosesItsChannel) {
    auto first = make_print_request_channel();
    auto second = make_print_request_channel();
    // The assignment destroys the first channel's own receiving end, so its sender has nobody left
    // to reach. What the second sender sends now arrives at first.receiver.
    first.receiver = std::move(second.receiver);

    auto reply = make_reply_channel();
    EXPECT_FALSE(first.sender.send(PrintAgentRequest{request::Status{}, std::move(reply.sender)}));
    auto other_reply = make_reply_channel();
    EXPECT_TRUE(second.sender.send(PrintAgentRequest{request::Status{}, std::move(other_reply.sender)}));
    EXPECT_TRUE(first.receiver.receive().has_value());
}

TEST(PrintChannel, SnapshotIsReadWithoutQueueingAndGoesWithTheReceiver) {
    const WorkerSnapshot idle{{true, true, ThermalPrinter{"/dev/ttyUSB0", "POS-58", "USB"}}, false};
    auto channel = make_print_request_channel();
    EXPECT_FALSE(channel.sender.snapshot()) << "nothing published yet";

    channel.receiver.publish(idle);
    EXPECT_EQ(channel.sender.snapshot(), idle);
    // Requests waiting in the queue do not hide it: a status question must not wait behind them.
    auto reply = make_reply_channel();
    ASSERT_TRUE(channel.sender.send(PrintAgentRequest{request::Print{"/dev/ttyUSB0", {1}}, std::move(reply.sender)}));
    EXPECT_EQ(channel.sender.snapshot(), idle);
    ASSERT_TRUE(channel.receiver.receive());
    const WorkerSnapshot busy{idle.status, true};
    channel.receiver.publish(busy);
    EXPECT_EQ(channel.sender.snapshot(), busy);

    { auto gone = std::move(channel.receiver); }
    // The moved receiver died at the end of the inner block, and the busy snapshot published
    // before must not outlive it.
    EXPECT_FALSE(channel.sender.snapshot()) << "receiver gone";
}

}  // namespace
}  // namespace lumaro::print
