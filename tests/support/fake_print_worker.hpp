// A stand-in printer worker on its own thread: records every request it takes and hands it
// to the test's handler, which answers, holds or drops it.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "printing/print_channel.hpp"
#include "printing/print_client.hpp"

namespace lumaro::print::testing {

class FakePrintWorker {
public:
    using Handler = std::function<void(PrintAgentRequest)>;

    explicit FakePrintWorker(Handler handler) {
        auto channel = make_print_request_channel();
        slot_.fill(std::move(channel.sender));
        thread_ = std::thread([this, receiver = std::move(channel.receiver), handler = std::move(handler)]() mutable {
            while (auto request = receiver.receive()) {
                {
                    std::lock_guard lock(mutex_);
                    requests_.push_back(request->kind);
                }
                handler(std::move(*request));
            }
        });
    }

    ~FakePrintWorker() {
        // Replacing the slot's sender drops the last one of this channel, which ends the loop.
        slot_.fill(make_print_request_channel().sender);
        thread_.join();
    }

    WorkerRoute route(std::chrono::steady_clock::duration wait = std::chrono::seconds(10)) {
        return WorkerRoute{&slot_, wait};
    }

    std::vector<PrintAgentRequestKind> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    PrintWorkerSlot slot_;
    std::mutex mutex_;
    std::vector<PrintAgentRequestKind> requests_;
    std::thread thread_;
};

// A handler that answers every request with the same reply.
inline FakePrintWorker::Handler answer_always(PrintAgentReply reply) {
    return [reply = std::move(reply)](PrintAgentRequest request) { request.reply.send(reply); };
}

}  // namespace lumaro::print::testing
