#include "start_print_agent.hpp"

#include <pthread.h>

#include <string>
#include <thread>
#include <utility>

#include "printing/agent/http_agent.hpp"
#include "print_worker.hpp"

namespace lumaro::print {

namespace {
// Linux keeps at most 15 bytes of a thread name.
void name_current_thread(const char* name) {
    constexpr std::size_t max_thread_name_bytes = 15;
    pthread_setname_np(pthread_self(), std::string(name).substr(0, max_thread_name_bytes).c_str());
}

template <typename Body>
void start_detached(const char* name, Body body) {
    try {
        std::thread([name, body = std::move(body)]() mutable {
            name_current_thread(name);
            std::move(body)();
        }).detach();
    } catch (...) {
        // The requests that would have reached this thread fail on their own.
    }
}
}  // namespace

void start_print_agent(PrintWorkerSlot& slot, std::function<void(RequestReceiver)> worker,
                       std::function<void(RequestSender)> agent) {
    auto [sender, receiver] = make_print_request_channel();
    slot.fill(sender);
    start_detached(worker_thread_name, [worker = std::move(worker), receiver = std::move(receiver)]() mutable {
        worker(std::move(receiver));
    });
    start_detached(agent_thread_name, [agent = std::move(agent), sender = std::move(sender)]() mutable {
        agent(std::move(sender));
    });
}

void start_print_agent() {
    try {
        start_print_agent(create_print_worker_sender(), run_print_worker, run_print_agent_server);
    } catch (...) {
        // Start-up goes on without the printing service.
    }
}

}  // namespace lumaro::print
