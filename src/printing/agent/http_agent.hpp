// The local HTTP print agent, a second client of the printer worker: loopback HTTP/1.1 for
// the web edition, one request at a time in arrival order.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "agent_forward.hpp"
#include "build_settings.hpp"
#include "printing/print_channel.hpp"

namespace lumaro::print {

inline constexpr int agent_port = build_settings::print_agent_port;

struct PrintAgentOptions {
    std::string host = build_settings::print_agent_host;
    int port = agent_port;  // 0 picks a free port
    std::chrono::milliseconds reply_wait = agent_reply_wait;
    // Threads that accept connections, read request heads and bodies and write answers, the
    // one that calls serve() among them (two at least); requests still run one at a time, so
    // while one thread waits for the worker the other goes on reading. Two are enough: only
    // one request is carried out at a time, and the reads never block a thread; more would
    // only cost the window process their stacks and memory arenas.
    std::size_t connection_threads = 2;
    // A whole request head must arrive within head_deadline of the connection, a whole body
    // within body_deadline of its head; otherwise the connection is closed unanswered.
    std::chrono::milliseconds head_deadline{5'000};
    std::chrono::milliseconds body_deadline{10'000};
    // An answer the client does not take within this time is dropped with its connection.
    std::chrono::milliseconds answer_deadline{10'000};
    // Connections open at once. At the limit a new connection closes the oldest one still reading its
    // request (head or body), unanswered; only when every open one has its whole request do further
    // ones wait in the system's listen queue.
    std::size_t max_connections = 64;
};

namespace detail {
class AgentSession;
}

class PrintAgentServer {
public:
    PrintAgentServer(PrintAgentOptions options, RequestSender sender);
    ~PrintAgentServer();
    PrintAgentServer(const PrintAgentServer&) = delete;
    PrintAgentServer& operator=(const PrintAgentServer&) = delete;

    // The bound port, or none when the address cannot be bound (then bind_failure() says why).
    std::optional<int> bind();
    const std::string& bind_failure() const;
    // Serves until stop(); only after a successful bind. The calling thread is one of the
    // server's threads.
    void serve();
    bool running() const;
    void stop();

private:
    friend class detail::AgentSession;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Binds and serves; when the address cannot be bound, reports one line (by default on standard error)
// and returns at once.
using AgentReport = std::function<void(const std::string& line)>;
void serve_print_agent(PrintAgentOptions options, RequestSender sender, const AgentReport& report = {});

// Body of the agent thread: the production address and wait.
void run_print_agent_server(RequestSender sender);

}  // namespace lumaro::print
