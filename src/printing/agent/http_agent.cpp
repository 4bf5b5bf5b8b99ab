#include "http_agent.hpp"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <utility>

#include <sys/socket.h>

#include <httplib.h>

#include "agent_routes.hpp"

namespace lumaro::print {

namespace {

// Lets requests through one at a time, in the order they asked.
class Turnstile {
public:
    template <typename Work>
    auto pass(Work&& work) {
        std::unique_lock lock(mutex_);
        const std::uint64_t ticket = next_ticket_++;
        turn_.wait(lock, [&] { return serving_ == ticket; });
        lock.unlock();
        struct Release {
            Turnstile& self;
            ~Release() {
                {
                    std::lock_guard guard(self.mutex_);
                    ++self.serving_;
                }
                self.turn_.notify_all();
            }
        } release{*this};
        return work();
    }

private:
    std::mutex mutex_;
    std::condition_variable turn_;
    std::uint64_t next_ticket_ = 0;
    std::uint64_t serving_ = 0;
};

std::optional<std::string_view> first_header(const httplib::Headers& headers, const char* name) {
    auto it = headers.lower_bound(name);
    if (it == headers.end() || headers.key_comp()(name, it->first)) return std::nullopt;
    return std::string_view(it->second);
}

AgentRequestHead head_of(const httplib::Request& request) {
    return AgentRequestHead{request.method, request.target, first_header(request.headers, "Origin"),
                            first_header(request.headers, "Host")};
}

// Reads at most agent_body_limit bytes and leaves the rest unread; a read error keeps what came.
std::string read_limited_body(const httplib::Request& request, const httplib::ContentReader& reader) {
    std::string body;
    // Without either header a request has no body; the server would otherwise wait for the close.
    if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding")) return body;
    reader([&](const char* data, std::size_t length) {
        body.append(data, std::min(length, agent_body_limit - body.size()));
        return body.size() < agent_body_limit;
    });
    return body;
}

void fill_response(const AgentResponse& answer, httplib::Response& response) {
    response.status = answer.status;
    response.body = answer.body;
    response.headers.clear();
    // The server keeps headers sorted by name, but the agent's set has a fixed order: it goes
    // out as one entry whose value carries the following lines. No value holds CR or LF.
    std::string folded = answer.headers.front().second;
    for (std::size_t i = 1; i < answer.headers.size(); ++i) {
        folded.append("\r\n").append(answer.headers[i].first).append(": ").append(answer.headers[i].second);
    }
    response.headers.emplace(answer.headers.front().first, std::move(folded));
}

void reuse_address_only(socket_t socket) {
    // The server's default also sets SO_REUSEPORT, which would let a second instance share the
    // port instead of failing to bind.
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

}  // namespace

struct PrintAgentServer::Impl {
    PrintAgentOptions options;
    RequestSender sender;
    httplib::Server server;
    Turnstile turnstile;
    int port = 0;

    Impl(PrintAgentOptions options_, RequestSender sender_) : options(std::move(options_)), sender(std::move(sender_)) {
        const std::size_t threads = options.connection_threads;
        server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        // An idle kept-alive connection would hold a connection thread; a cut body left unread
        // must not be taken for the next request either.
        server.set_keep_alive_max_count(1);
        server.set_socket_options(reuse_address_only);

        server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            const AgentRequestHead head = head_of(request);
            if (agent_reads_body(head, port)) return httplib::Server::HandlerResponse::Unhandled;
            answer(head, [] { return std::string(); }, response);
            return httplib::Server::HandlerResponse::Handled;
        });
        server.Post(R"([\s\S]*)", [this](const httplib::Request& request, httplib::Response& response,
                                         const httplib::ContentReader& reader) {
            answer(head_of(request), [&] { return read_limited_body(request, reader); }, response);
        });
        // The interim answer goes out only for a request whose body will be read; any other
        // request with the expectation is answered right here, without routing.
        server.set_expect_100_continue_handler([this](const httplib::Request& request, httplib::Response& response) {
            const AgentRequestHead head = head_of(request);
            if (agent_reads_body(head, port)) return 100;
            answer(head, [] { return std::string(); }, response);
            return response.status;
        });
    }

    void answer(const AgentRequestHead& head, const AgentBodySource& read_body, httplib::Response& response) {
        const AgentWorkerCall call_worker = [this](PrintAgentRequestKind kind) {
            return forward_to_print_worker(sender, std::move(kind), options.reply_wait);
        };
        fill_response(turnstile.pass([&] { return answer_agent_request(head, port, read_body, call_worker); }),
                      response);
    }
};

PrintAgentServer::PrintAgentServer(PrintAgentOptions options, RequestSender sender)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(sender))) {}

PrintAgentServer::~PrintAgentServer() = default;

std::optional<int> PrintAgentServer::bind() {
    if (impl_->options.port == 0) {
        const int port = impl_->server.bind_to_any_port(impl_->options.host);
        if (port <= 0) return std::nullopt;
        impl_->port = port;
    } else {
        if (!impl_->server.bind_to_port(impl_->options.host, impl_->options.port)) return std::nullopt;
        impl_->port = impl_->options.port;
    }
    return impl_->port;
}

void PrintAgentServer::serve() { impl_->server.listen_after_bind(); }

bool PrintAgentServer::running() const { return impl_->server.is_running(); }

void PrintAgentServer::stop() { impl_->server.stop(); }

void serve_print_agent(PrintAgentOptions options, RequestSender sender) {
    PrintAgentServer server(std::move(options), std::move(sender));
    if (!server.bind()) return;
    server.serve();
}

void run_print_agent_server(RequestSender sender) { serve_print_agent(PrintAgentOptions{}, std::move(sender)); }

}  // namespace lumaro::print
