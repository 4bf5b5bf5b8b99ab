#include "printing/start_print_agent.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <future>
#include <string>

namespace lumaro::print {
namespace {

std::string current_thread_name() {
    // Linux thread names take at most 16 bytes with the closing zero.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

TEST(StartPrintAgent, WorkerServesTheSlotAndTheAgentOnNamedThreads) {
    PrintWorkerSlot slot;
    std::promise<std::string> worker_name;
    std::promise<std::string> agent_name;
    std::promise<Result<PrintAgentReply>> agent_answer;

    start_print_agent(
        slot,
        [&](RequestReceiver receiver) {
            worker_name.set_value(current_thread_name());
            for (int served = 0; served < 2; ++served) {
                auto request = receiver.receive();
                if (!request) return;
                // Only the second request served is answered as connected, so two equal answers
                // would mean that the callers did not share this loop.
                request->reply.send(reply::Status{ThermalStatus{.ok = true, .connected = served == 1, .printer = std::nullopt}});
            }
        },
        [&](RequestSender sender) {
            agent_name.set_value(current_thread_name());
            PrintWorkerSlot own;
            own.fill(std::move(sender));
            agent_answer.set_value(call_print_worker(request::Status{}, WorkerRoute{&own}));
        });

    EXPECT_EQ(worker_name.get_future().get(), "lumaro-print");
    EXPECT_EQ(agent_name.get_future().get(), "lumaro-print-ht");  // Linux keeps 15 bytes of the name
    // Waiting here puts the agent's request first: it gets false, and the slot's later call gets
    // true.
    const auto from_agent = agent_answer.get_future().get();
    const auto from_slot = call_print_worker(request::Status{}, WorkerRoute{&slot});
    ASSERT_TRUE(std::holds_alternative<PrintAgentReply>(from_agent));
    ASSERT_TRUE(std::holds_alternative<PrintAgentReply>(from_slot));
    // Both requests met in the one worker, one after the other.
    const bool agent_connected = std::get<reply::Status>(std::get<PrintAgentReply>(from_agent)).value.connected;
    const bool slot_connected = std::get<reply::Status>(std::get<PrintAgentReply>(from_slot)).value.connected;
    EXPECT_NE(agent_connected, slot_connected);
}

}  // namespace
}  // namespace lumaro::print
