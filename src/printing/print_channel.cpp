/*
 * Implements both channels as shared state behind a mutex and a condition variable, owned jointly
 * by the two ends. A request travels through the queue with its ReplySender inside; the receiver
 * takes it out and answers through that sender, which wakes the one waiting on the ReplySlot.
 * Destructors carry the closing signals: a dropped ReplySender ends the wait, the last
 * RequestSender ends receive(), and a dropped RequestReceiver makes later sends fail.
 */
#include "print_channel.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace lumaro::print {

namespace detail {

struct ReplySlot {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<PrintAgentReply> reply;
    bool closed = false;  // answered or dropped
};

struct RequestQueue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<PrintAgentRequest> items;
    int senders = 0;
    bool receiver_alive = true;
    std::optional<WorkerSnapshot> snapshot;  // the receiver's latest
};

}  // namespace detail

ReplySender::ReplySender(std::shared_ptr<detail::ReplySlot> slot) : slot_(std::move(slot)) {}
ReplySender::ReplySender(ReplySender&&) noexcept = default;
ReplySender& ReplySender::operator=(ReplySender&& other) noexcept {
    if (this != &other) {
        // Running the destructor first closes the channel this end held, so its requester stops
        // waiting. The move constructor is noexcept, so the object is always rebuilt.
        this->~ReplySender();
        new (this) ReplySender(std::move(other));
    }
    return *this;
}

ReplySender::~ReplySender() {
    if (!slot_) return;
    {
        std::lock_guard lock(slot_->mutex);
        slot_->closed = true;
    }
    slot_->changed.notify_all();
}

void ReplySender::send(PrintAgentReply reply) {
    if (!slot_) return;
    {
        std::lock_guard lock(slot_->mutex);
        if (!slot_->closed) slot_->reply = std::move(reply);
        slot_->closed = true;
    }
    slot_->changed.notify_all();
    // Letting go of the slot makes a second send and the destructor do nothing.
    slot_.reset();
}

ReplyReceiver::ReplyReceiver(std::shared_ptr<detail::ReplySlot> slot) : slot_(std::move(slot)) {}

std::optional<PrintAgentReply> ReplyReceiver::wait_until(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(slot_->mutex);
    // Waiting on closed rather than on reply lets a sender dropped unanswered end the wait before
    // the deadline.
    slot_->changed.wait_until(lock, deadline, [&] { return slot_->closed; });
    return std::exchange(slot_->reply, std::nullopt);
}

ReplyChannel make_reply_channel() {
    auto slot = std::make_shared<detail::ReplySlot>();
    return ReplyChannel{ReplySender(slot), ReplyReceiver(slot)};
}

RequestSender::RequestSender(std::shared_ptr<detail::RequestQueue> queue) : queue_(std::move(queue)) {
    // Each sender that holds the queue is counted once; receive() relies on this count to know
    // when no more requests can come.
    std::lock_guard lock(queue_->mutex);
    ++queue_->senders;
}

RequestSender::RequestSender(const RequestSender& other) : RequestSender(other.queue_) {}

RequestSender& RequestSender::operator=(const RequestSender& other) {
    // The temporary copy is counted before the old end is released, so the count cannot touch zero
    // in between when both share a queue.
    if (this != &other) *this = RequestSender(other);
    return *this;
}

// The count stays as it is: the queue pointer changes hands, and the emptied source is skipped by
// its destructor.
RequestSender::RequestSender(RequestSender&& other) noexcept : queue_(std::move(other.queue_)) {}

RequestSender& RequestSender::operator=(RequestSender&& other) noexcept {
    if (this != &other) {
        this->~RequestSender();
        new (this) RequestSender(std::move(other));
    }
    return *this;
}

RequestSender::~RequestSender() {
    if (!queue_) return;
    {
        std::lock_guard lock(queue_->mutex);
        --queue_->senders;
    }
    queue_->changed.notify_all();
}

bool RequestSender::send(PrintAgentRequest request) const {
    {
        std::lock_guard lock(queue_->mutex);
        // On refusal the request dies with this call, and its ReplySender closes the reply
        // channel.
        if (!queue_->receiver_alive) return false;
        queue_->items.push_back(std::move(request));
    }
    queue_->changed.notify_one();
    return true;
}

std::optional<WorkerSnapshot> RequestSender::snapshot() const {
    std::lock_guard lock(queue_->mutex);
    if (!queue_->receiver_alive) return std::nullopt;
    return queue_->snapshot;
}

RequestReceiver::RequestReceiver(std::shared_ptr<detail::RequestQueue> queue) : queue_(std::move(queue)) {}

// Closes the receiving end this one held, as its destructor would.
RequestReceiver& RequestReceiver::operator=(RequestReceiver&& other) noexcept {
    if (this != &other) {
        this->~RequestReceiver();
        new (this) RequestReceiver(std::move(other));
    }
    return *this;
}

RequestReceiver::~RequestReceiver() {
    if (!queue_) return;
    // Declared before the lock so that it is destroyed after the unlock: the dropped requests'
    // reply senders then lock and notify their slots without the queue's mutex held.
    std::deque<PrintAgentRequest> dropped;
    std::lock_guard lock(queue_->mutex);
    queue_->receiver_alive = false;
    dropped.swap(queue_->items);  // their reply senders close as they go
}

std::optional<PrintAgentRequest> RequestReceiver::receive() {
    std::unique_lock lock(queue_->mutex);
    queue_->changed.wait(lock, [&] { return !queue_->items.empty() || queue_->senders == 0; });
    // Requests still queued when the last sender goes are handed out first; only an empty queue
    // ends the stream.
    if (queue_->items.empty()) return std::nullopt;
    PrintAgentRequest next = std::move(queue_->items.front());
    queue_->items.pop_front();
    return next;
}

void RequestReceiver::publish(WorkerSnapshot snapshot) {
    std::lock_guard lock(queue_->mutex);
    queue_->snapshot = std::move(snapshot);
}

RequestChannel make_print_request_channel() {
    auto queue = std::make_shared<detail::RequestQueue>();
    // The sender is built first, so the count is already 1 when the receiver comes into being and
    // receive() waits instead of ending at once.
    return RequestChannel{RequestSender(queue), RequestReceiver(queue)};
}

}  // namespace lumaro::print
