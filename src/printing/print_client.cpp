/*
 * Carries a command's request to the printer worker and blocks the calling thread until the answer
 * or the deadline. The typed operations wrap their arguments in a request kind, call_print_worker
 * copies the sender from the route's slot, sends and waits, and expect_reply unwraps the matching
 * reply kind. Failures come back as text in the Result.
 */
#include "print_client.hpp"

#include <atomic>
#include <utility>

namespace lumaro::print {

void PrintWorkerSlot::fill(RequestSender sender) {
    // Declared before the lock, so the replaced sender is destroyed after mutex_ is released and
    // its destructor takes the queue's lock on its own.
    std::optional<RequestSender> previous;
    std::lock_guard lock(mutex_);
    previous = std::exchange(sender_, std::move(sender));
}

std::optional<RequestSender> PrintWorkerSlot::copy_sender() const {
    std::lock_guard lock(mutex_);
    return sender_;
}

namespace {
std::atomic<PrintWorkerSlot*> process_slot{nullptr};

// Unwraps the reply kind that belongs to a request, or answers the wrong-reply text.
template <typename Reply, typename T>
Result<T> expect_reply(Result<PrintAgentReply> answer) {
    // A failure text from the call passes through unchanged; only a reply of another kind gets the
    // wrong-reply text.
    if (auto* failure = std::get_if<std::string>(&answer)) return std::move(*failure);
    auto& reply = std::get<PrintAgentReply>(answer);
    if (auto* expected = std::get_if<Reply>(&reply)) return std::move(expected->value);
    return std::string(agent_wrong_reply_text);
}
}  // namespace

PrintWorkerSlot* print_worker_sender() { return process_slot.load(std::memory_order_acquire); }

PrintWorkerSlot& create_print_worker_sender() {
    // Never destroyed: pool and agent threads may still reach it while the process exits.
    static PrintWorkerSlot* const slot = new PrintWorkerSlot();
    // The release store pairs with the acquire load in print_worker_sender, so a thread that sees
    // the pointer also sees the constructed slot.
    process_slot.store(slot, std::memory_order_release);
    return *slot;
}

WorkerRoute process_worker_route() { return WorkerRoute{print_worker_sender(), worker_reply_wait}; }

Result<PrintAgentReply> call_print_worker(PrintAgentRequestKind kind, const WorkerRoute& route) {
    if (route.slot == nullptr) return std::string(agent_not_ready_text);
    // Working on a copy keeps the slot unlocked during the wait, so fill() and other callers are
    // not held up.
    std::optional<RequestSender> sender = route.slot->copy_sender();
    if (!sender) return std::string(agent_not_ready_text);

    auto [reply_sender, reply_receiver] = make_reply_channel();
    // Taken before the send, so time spent queued behind other requests counts towards the wait.
    const auto deadline = std::chrono::steady_clock::now() + route.wait;
    if (!sender->send(PrintAgentRequest{std::move(kind), std::move(reply_sender)})) {
        return std::string(agent_disconnected_text);
    }
    std::optional<PrintAgentReply> reply = reply_receiver.wait_until(deadline);
    // A request dropped unanswered gives this same text, without waiting for the deadline. Running
    // out of time ends only the wait: the request is not withdrawn from the queue.
    if (!reply) return std::string(printer_slow_text);
    return std::move(*reply);
}

Result<PrintAgentReply> call_print_worker(PrintAgentRequestKind kind) {
    return call_print_worker(std::move(kind), process_worker_route());
}

Result<std::vector<ThermalPrinter>> request_printer_list(const WorkerRoute& route) {
    return expect_reply<reply::Printers, std::vector<ThermalPrinter>>(
        call_print_worker(request::ListPrinters{}, route));
}

Result<ThermalPrinter> request_printer_connect(std::optional<std::string> printer_id, const WorkerRoute& route) {
    return expect_reply<reply::Connected, ThermalPrinter>(
        call_print_worker(request::Connect{std::move(printer_id)}, route));
}

Result<Done> request_print(std::string printer_id, std::vector<std::uint8_t> data, const WorkerRoute& route) {
    return expect_reply<reply::Done, Done>(
        call_print_worker(request::Print{std::move(printer_id), std::move(data)}, route));
}

}  // namespace lumaro::print
