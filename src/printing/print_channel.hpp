// The request channel to the printer worker: unbounded, first in first out, any number of
// senders and one receiver; every request carries its own single-use reply channel. Beside the
// queue, the receiver publishes a snapshot of itself that senders read without queueing.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "print_protocol.hpp"

namespace lumaro::print {

namespace detail {
struct ReplySlot;
struct RequestQueue;
}  // namespace detail

// Sending end of a single-use reply channel. Dropping it unanswered closes the channel, which
// ends the requester's wait at once.
class ReplySender {
public:
    explicit ReplySender(std::shared_ptr<detail::ReplySlot> slot);
    ReplySender(ReplySender&&) noexcept;
    ReplySender& operator=(ReplySender&&) noexcept;
    ReplySender(const ReplySender&) = delete;
    ReplySender& operator=(const ReplySender&) = delete;
    ~ReplySender();

    // Delivers the answer; a second call, or a call after the requester gave up, is dropped.
    void send(PrintAgentReply reply);

private:
    std::shared_ptr<detail::ReplySlot> slot_;
};

class ReplyReceiver {
public:
    explicit ReplyReceiver(std::shared_ptr<detail::ReplySlot> slot);
    // The reply, or none when the wait ran out or the sending end was dropped unanswered.
    std::optional<PrintAgentReply> wait_until(std::chrono::steady_clock::time_point deadline);

private:
    std::shared_ptr<detail::ReplySlot> slot_;
};

struct ReplyChannel {
    ReplySender sender;
    ReplyReceiver receiver;
};
ReplyChannel make_reply_channel();

// What the worker last made known of itself: its connection and whether it is carrying a
// request out.
struct WorkerSnapshot {
    ThermalStatus status;
    bool busy = false;
    bool operator==(const WorkerSnapshot&) const = default;
};

struct PrintAgentRequest {
    PrintAgentRequestKind kind;
    ReplySender reply;
};

class RequestSender {
public:
    explicit RequestSender(std::shared_ptr<detail::RequestQueue> queue);
    RequestSender(const RequestSender&);
    RequestSender& operator=(const RequestSender&);
    RequestSender(RequestSender&&) noexcept;
    RequestSender& operator=(RequestSender&&) noexcept;
    ~RequestSender();

    // False when the receiving end is gone; the request is then discarded.
    bool send(PrintAgentRequest request) const;

    // The receiver's latest published snapshot, read without joining the queue: a status
    // question is answered at once even while a print runs. None before the first one, or once
    // the receiving end is gone.
    std::optional<WorkerSnapshot> snapshot() const;

private:
    std::shared_ptr<detail::RequestQueue> queue_;
};

class RequestReceiver {
public:
    explicit RequestReceiver(std::shared_ptr<detail::RequestQueue> queue);
    RequestReceiver(RequestReceiver&&) noexcept = default;
    RequestReceiver& operator=(RequestReceiver&&) noexcept;
    RequestReceiver(const RequestReceiver&) = delete;
    RequestReceiver& operator=(const RequestReceiver&) = delete;
    ~RequestReceiver();

    // Blocks for the next request; none once every sending end is gone and the queue is empty.
    std::optional<PrintAgentRequest> receive();
    // Replaces the snapshot the senders read.
    void publish(WorkerSnapshot snapshot);

private:
    std::shared_ptr<detail::RequestQueue> queue_;
};

struct RequestChannel {
    RequestSender sender;
    RequestReceiver receiver;
};
RequestChannel make_print_request_channel();

}  // namespace lumaro::print
