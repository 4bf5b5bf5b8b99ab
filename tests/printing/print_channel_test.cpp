#include "printing/print_channel.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

// Polls until the receiver's offer shows (it is made on the receiver's thread), or 5 s pass.
std::optional<ThermalStatus> offer_of(const RequestSender& sender) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::optional<ThermalStatus> offer;
    while (!(offer = sender.idle_status()) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return offer;
}

TEST(PrintChannel, IdleStatusOnlyWhileTheReceiverWaitsWithNothingQueued) {
    const ThermalStatus offered{true, true, ThermalPrinter{"/dev/ttyUSB0", "POS-58", "USB"}};
    auto channel = make_print_request_channel();
    EXPECT_FALSE(channel.sender.idle_status()) << "not waiting yet";

    std::optional<PrintAgentRequest> taken;
    std::thread receiving([&] { taken = channel.receiver.receive(offered); });
    EXPECT_EQ(offer_of(channel.sender), offered);
    // Once a request is sent, a status question must queue behind it: whether the request
    // still waits or is being carried out, the offer is gone.
    auto reply = make_reply_channel();
    ASSERT_TRUE(channel.sender.send(PrintAgentRequest{request::Disconnect{}, std::move(reply.sender)}));
    EXPECT_FALSE(channel.sender.idle_status());
    receiving.join();
    ASSERT_TRUE(taken);
    EXPECT_FALSE(channel.sender.idle_status()) << "carrying the request out";

    // A receiver that offers nothing is always asked.
    std::thread plain([&] { taken = channel.receiver.receive(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(channel.sender.idle_status());
    auto second = make_reply_channel();
    ASSERT_TRUE(channel.sender.send(PrintAgentRequest{request::Status{}, std::move(second.sender)}));
    plain.join();

    { auto gone = std::move(channel.receiver); }
    EXPECT_FALSE(channel.sender.idle_status()) << "receiver gone";
}

}  // namespace
}  // namespace lumaro::print
